#pragma once
// The texts that the searches show, named as the program has always named them.

namespace kelvarin::ui {

inline constexpr const char* rslasyntaxedev =
    "La syntaxe de votre formule brute n'est pas correcte.";
inline constexpr const char* rsattention2 = "Attention !";
inline constexpr const char* rsaucuneespcea3 =
    "Aucune espéce ayant cette formule n'a été trouvée dans la base.";
inline constexpr const char* rsidentifiant = "Identifiant";
inline constexpr const char* rssynonyme = "Synonyme";
inline constexpr const char* rsformulebrute2 = "Formule brute";
inline constexpr const char* rsmgmol = "M (g/mol)";

} // namespace kelvarin::ui
