#pragma once
// Turns the bytes of a base file into UTF-8 lines, whatever encoding the file was saved in.

#include "model/lignes.hpp"
#include "model/messages.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvarin {

enum class encodage { utf8, utf16le, utf16be, utf32le, utf32be, windows_1252 };

/// Encoding of a file's bytes and the length of its byte-order mark: the mark decides, else a
/// pair of zero bytes in the first 2048 means UTF-32, a single zero UTF-16, else UTF-8 when
/// valid and Windows-1252 otherwise.
encodage detecte_encodage(std::string_view octets, std::size_t& longueur_marque);

/// The text of `octets` converted to UTF-8, without byte-order mark. Taken by value: a UTF-8
/// file, nearly every base, comes back in its own buffer, never copied. 8-bit text is read as
/// Windows-1252, which agrees with ISO-8859-1 on every printable character and gives 0x80..0x9F
/// the typographic marks French text on Windows uses (’ – € …); its five unassigned bytes (0x81,
/// 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD, shown, never an invisible control character.
std::string decode_octets(std::string octets);

/// Splits at CR LF, LF or CR; a final line end does not start an empty line.
std::vector<std::string> decoupe_lignes(std::string_view texte);

/// Largest file the program reads, 256 MiB: the largest real bases are a few megabytes, and a
/// base this size already needs gigabytes of memory once loaded.
inline constexpr std::uint64_t taille_maximale_fichier = 256ULL * 1024 * 1024;

/// Reads a regular file whole; nullopt when it cannot be opened or read, and at once, before
/// reading a byte, when it is not a regular file (a FIFO, a device such as /dev/zero, a folder)
/// or is larger than `taille_maximale_fichier`. `raison`, when given, then says why in French.
std::optional<std::string> lit_fichier(const std::string& chemin, std::string* raison = nullptr);

/// "Impossible de charger `nom`", with `detail` saying why.
message_utilisateur impossible_de_charger(const std::string& nom, std::string detail = {});

/// The file's text as UTF-8 lines; when it cannot be read, `impossible_de_charger` with the
/// reason `lit_fichier` gives.
std::variant<liste_lignes, message_utilisateur> decode_texte(const std::string& chemin);

} // namespace kelvarin
