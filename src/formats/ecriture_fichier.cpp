#include "formats/ecriture_fichier.hpp"

#include "formats/erreurs_systeme.hpp"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>
#include <variant>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvarin {

namespace {

// Closes on every path out, so that a failed save leaves no descriptor behind.
class descripteur {
  public:
    explicit descripteur(int fd = -1) : fd_(fd) {}
    descripteur(const descripteur&) = delete;
    descripteur& operator=(const descripteur&) = delete;
    ~descripteur() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // A close that fails can be the first report of a write the disk refused (NFS, quotas).
    int ferme() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

  private:
    int fd_;
};

std::optional<std::string> echec_systeme(int numero_erreur) {
    return raison_systeme(numero_erreur);
}

std::string dossier_de(const std::string& chemin) {
    const auto barre = chemin.find_last_of('/');
    if (barre == std::string::npos) return ".";
    if (barre == 0) return "/";
    return chemin.substr(0, barre);
}

std::string nom_de(const std::string& chemin) {
    const auto barre = chemin.find_last_of('/');
    return barre == std::string::npos ? chemin : chemin.substr(barre + 1);
}

// The file a save must replace: the path itself, or the end of its chain of links, as editors
// do, so that a link into another folder keeps pointing at the saved base.
struct cible {
    std::string chemin;
    bool existe = false;
    struct stat etat {};
};

// The target, or why it cannot be replaced.
std::variant<cible, std::string> resout_cible(const std::string& chemin) {
    cible c;
    c.chemin = chemin;
    struct stat lien {};
    if (::lstat(chemin.c_str(), &lien) != 0) {
        if (errno == ENOENT) return c; // a new file; a missing folder fails at creation
        return raison_systeme(errno);
    }
    if (S_ISLNK(lien.st_mode)) {
        char resolu[PATH_MAX];
        if (::realpath(chemin.c_str(), resolu) == nullptr)
            return errno == ENOENT ? "lien symbolique vers un fichier qui n'existe pas"
                                   : raison_systeme(errno);
        c.chemin = resolu;
        if (::stat(c.chemin.c_str(), &c.etat) != 0) return raison_systeme(errno);
    } else {
        c.etat = lien;
    }
    c.existe = true;
    // Replacing a device, a FIFO or a socket by a regular file would break the system (as root,
    // "/dev/null"); a folder cannot be replaced at all.
    if (S_ISDIR(c.etat.st_mode)) return "c'est un dossier, pas un fichier";
    if (!S_ISREG(c.etat.st_mode))
        return "ce n'est pas un fichier ordinaire (périphérique, tube ou socket)";
    return c;
}

// The temporary file of the save under way (the program makes one at a time), where a signal
// handler can read it: a fixed buffer, and a lock-free flag set once the buffer holds a file
// that exists.
char temporaire_en_cours[PATH_MAX + 1];
std::atomic<bool> temporaire_present{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The signals that end a program by default and that users and systems send to stop one
// (closed terminal, Ctrl+C, kill, shutdown).
constexpr int signaux_de_fin[] = {SIGHUP, SIGINT, SIGTERM};

extern "C" void efface_temporaire_puis_fin(int numero) {
    if (temporaire_present.load()) ::unlink(temporaire_en_cours);
    // Then the end the sender asked for, as if no save had been under way: the signal, blocked
    // while this handler runs, is delivered again under its default action once it returns.
    struct sigaction defaut {};
    defaut.sa_handler = SIG_DFL;
    ::sigaction(numero, &defaut, nullptr);
    ::raise(numero);
}

// For one save: the handlers that remove the temporary file, each in place of a default
// action only (an ignored signal does not stop the save, and a program's own handler decides
// for itself), and the previous ones back at the end.
class garde_signaux {
  public:
    garde_signaux() {
        struct sigaction nouvelle {};
        nouvelle.sa_handler = efface_temporaire_puis_fin;
        sigemptyset(&nouvelle.sa_mask);
        for (int s : signaux_de_fin)
            sigaddset(&nouvelle.sa_mask, s);
        for (std::size_t k = 0; k < std::size(signaux_de_fin); ++k) {
            ::sigaction(signaux_de_fin[k], nullptr, &anciennes_[k]);
            installee_[k] = anciennes_[k].sa_handler == SIG_DFL &&
                            (anciennes_[k].sa_flags & SA_SIGINFO) == 0 &&
                            ::sigaction(signaux_de_fin[k], &nouvelle, nullptr) == 0;
        }
    }
    ~garde_signaux() {
        oublie();
        for (std::size_t k = 0; k < std::size(signaux_de_fin); ++k)
            if (installee_[k]) ::sigaction(signaux_de_fin[k], &anciennes_[k], nullptr);
    }
    garde_signaux(const garde_signaux&) = delete;
    garde_signaux& operator=(const garde_signaux&) = delete;

    // Creates `chemin` as `open` with O_EXCL does, and makes it the file the handlers remove;
    // the signals wait meanwhile, so that none finds the file created but not yet known.
    int cree(const std::string& chemin) {
        sigset_t fin, avant;
        sigemptyset(&fin);
        for (int s : signaux_de_fin)
            sigaddset(&fin, s);
        ::pthread_sigmask(SIG_BLOCK, &fin, &avant);
        const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const int erreur = errno;
        if (fd >= 0 && chemin.size() < sizeof temporaire_en_cours) {
            std::memcpy(temporaire_en_cours, chemin.c_str(), chemin.size() + 1);
            temporaire_present.store(true);
        }
        ::pthread_sigmask(SIG_SETMASK, &avant, nullptr);
        errno = erreur;
        return fd;
    }
    // Once the temporary file is renamed or removed.
    void oublie() { temporaire_present.store(false); }

  private:
    struct sigaction anciennes_[std::size(signaux_de_fin)]{};
    bool installee_[std::size(signaux_de_fin)] = {};
};

// Created under a name nobody else uses, with the mode a new file would get under the user's
// umask.
int cree_temporaire(const std::string& dossier, const std::string& nom, std::string& chemin,
                    garde_signaux& garde) {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> tirage(0, sizeof alphabet - 2);
    for (int essai = 0; essai < 100; ++essai) {
        std::string suffixe(8, '0');
        for (char& c : suffixe)
            c = alphabet[tirage(source)];
        chemin = dossier + "/." + nom + "." + suffixe + ".tmp";
        const int fd = garde.cree(chemin);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool ecrit_tout(int fd, std::string_view octets) {
    const char* p = octets.data();
    std::size_t reste = octets.size();
    while (reste > 0) {
        const ssize_t n = ::write(fd, p, reste);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        reste -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::optional<std::string> refus_remplacement(mode_t mode, uid_t proprietaire, uid_t utilisateur) {
    // By the permission bits, not access(): to root access() grants everything.
    if ((mode & S_IWUSR) == 0) return "fichier protégé en écriture";
    if (utilisateur != 0 && proprietaire != utilisateur)
        return "fichier appartenant à un autre utilisateur";
    return std::nullopt;
}

int synchronise_disque(int descripteur) {
    return ::fdatasync(descripteur);
}

// The target, or why it must not be written: no name, a target that is no regular file, or
// one `refus_remplacement` protects. The rename needs only the folder's permission: without
// this check a protected file, or another user's, would be replaced all the same.
std::variant<cible, std::string> cible_remplacable(const std::string& chemin) {
    if (chemin.empty()) return "aucun nom de fichier";
    auto resolue = resout_cible(chemin);
    if (const auto* c = std::get_if<cible>(&resolue); c && c->existe)
        if (auto refus = refus_remplacement(c->etat.st_mode, c->etat.st_uid, ::geteuid()))
            return std::move(*refus);
    return resolue;
}

std::optional<std::string> refus_ecriture(const std::string& chemin) {
    auto resolue = cible_remplacable(chemin);
    if (auto* raison = std::get_if<std::string>(&resolue)) return std::move(*raison);
    return std::nullopt;
}

std::optional<std::string> ecrit_fichier(const std::string& chemin, std::string_view octets,
                                         const synchronisation& synchronise) {
    auto resolue = cible_remplacable(chemin);
    if (auto* raison = std::get_if<std::string>(&resolue)) return std::move(*raison);
    const cible& c = std::get<cible>(resolue);

    const std::string dossier = dossier_de(c.chemin);
    std::string temporaire;
    garde_signaux garde;
    descripteur fd(cree_temporaire(dossier, nom_de(c.chemin), temporaire, garde));
    if (fd.get() < 0) return echec_systeme(errno);

    // From here on every failure removes the temporary file before reporting.
    const auto abandonne = [&](int numero_erreur) {
        ::unlink(temporaire.c_str());
        garde.oublie();
        return echec_systeme(numero_erreur);
    };
    if (c.existe) {
        if (::fchmod(fd.get(), c.etat.st_mode & 07777) != 0) return abandonne(errno);
        // Root replacing a user's file must not hand it to root.
        if (::geteuid() == 0 && ::fchown(fd.get(), c.etat.st_uid, c.etat.st_gid) != 0)
            return abandonne(errno);
    }
    if (!ecrit_tout(fd.get(), octets)) return abandonne(errno);
    if (synchronise(fd.get()) != 0) return abandonne(errno);
    if (fd.ferme() != 0) return abandonne(errno);
    if (::rename(temporaire.c_str(), c.chemin.c_str()) != 0) return abandonne(errno);
    garde.oublie();

    // The rename itself lives in the folder: until the folder is flushed a crash could bring
    // back the old file, or none. Some file systems cannot flush a folder (EINVAL); the data of
    // the file itself is on disk by then.
    descripteur rep(::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (rep.get() >= 0 && ::fsync(rep.get()) != 0 && errno != EINVAL)
        return "le fichier a été remplacé mais son dossier n'a pas pu être écrit sur le disque (" +
               raison_systeme(errno) + ")";
    return std::nullopt;
}

} // namespace kelvarin
