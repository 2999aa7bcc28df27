#include "model/ecriture_fichier.hpp"

#include "model/erreurs_systeme.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include <fcntl.h>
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

resultat_ecriture echec(std::string raison) {
    return {false, std::move(raison)};
}

resultat_ecriture echec_systeme(int numero_erreur) {
    return echec(raison_systeme(numero_erreur));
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

bool resout_cible(const std::string& chemin, cible& c, std::string& raison) {
    c.chemin = chemin;
    struct stat lien {};
    if (::lstat(chemin.c_str(), &lien) != 0) {
        if (errno == ENOENT) return true; // a new file; a missing folder fails at creation
        raison = raison_systeme(errno);
        return false;
    }
    if (S_ISLNK(lien.st_mode)) {
        char resolu[PATH_MAX];
        if (::realpath(chemin.c_str(), resolu) == nullptr) {
            if (errno == ENOENT)
                raison = "lien symbolique vers un fichier qui n'existe pas";
            else
                raison = raison_systeme(errno);
            return false;
        }
        c.chemin = resolu;
        if (::stat(c.chemin.c_str(), &c.etat) != 0) {
            raison = raison_systeme(errno);
            return false;
        }
    } else {
        c.etat = lien;
    }
    c.existe = true;
    // Replacing a device, a FIFO or a socket by a regular file would break the system (as root,
    // "/dev/null"); a folder cannot be replaced at all.
    if (S_ISDIR(c.etat.st_mode)) {
        raison = "c'est un dossier, pas un fichier";
        return false;
    }
    if (!S_ISREG(c.etat.st_mode)) {
        raison = "ce n'est pas un fichier ordinaire (périphérique, tube ou socket)";
        return false;
    }
    return true;
}

// Created with O_EXCL under a name nobody else uses, with the mode a new file would get under
// the user's umask.
int cree_temporaire(const std::string& dossier, const std::string& nom, std::string& chemin) {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> tirage(0, sizeof alphabet - 2);
    for (int essai = 0; essai < 100; ++essai) {
        std::string suffixe(8, '0');
        for (char& c : suffixe)
            c = alphabet[tirage(source)];
        chemin = dossier + "/." + nom + "." + suffixe + ".tmp";
        const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

int synchronise_disque(int descripteur) {
    return ::fdatasync(descripteur);
}

resultat_ecriture ecrit_fichier(const std::string& chemin, std::string_view octets,
                                const synchronisation& synchronise) {
    if (chemin.empty()) return echec("aucun nom de fichier");
    cible c;
    std::string raison;
    if (!resout_cible(chemin, c, raison)) return echec(raison);

    const std::string dossier = dossier_de(c.chemin);
    std::string temporaire;
    descripteur fd(cree_temporaire(dossier, nom_de(c.chemin), temporaire));
    if (fd.get() < 0) return echec_systeme(errno);

    // From here on every failure removes the temporary file before reporting.
    const auto abandonne = [&](int numero_erreur) {
        ::unlink(temporaire.c_str());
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

    // The rename itself lives in the folder: until the folder is flushed a crash could bring
    // back the old file, or none. Some file systems cannot flush a folder (EINVAL); the data of
    // the file itself is on disk by then.
    descripteur rep(::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (rep.get() >= 0 && ::fsync(rep.get()) != 0 && errno != EINVAL)
        return echec("le fichier a été remplacé mais son dossier n'a pas pu être écrit sur le "
                     "disque (" +
                     raison_systeme(errno) + ")");
    return {true, {}};
}

} // namespace kelvarin
