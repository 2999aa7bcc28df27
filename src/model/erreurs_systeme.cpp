#include "model/erreurs_systeme.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kelvarin {

std::string texte_erreur_systeme(int numero) {
    // strerror follows LC_MESSAGES, and most machines lack the C library's French catalogue:
    // the errors a user can act on get our own words.
    switch (numero) {
    case ENOENT:
        return "fichier ou dossier inexistant";
    case EACCES:
    case EPERM:
        return "permission refusée";
    case EISDIR:
        return "c'est un dossier, pas un fichier";
    case ENOTDIR:
        return "un élément du chemin n'est pas un dossier";
    case ENOSPC:
        return "plus de place sur le disque";
    case EDQUOT:
        return "quota de disque dépassé";
    case EROFS:
        return "disque en lecture seule";
    case EIO:
        return "erreur d'entrée-sortie sur le disque";
    case ENAMETOOLONG:
        return "nom de fichier trop long";
    case ELOOP:
        return "trop de liens symboliques dans le chemin";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers ouverts";
    case EFBIG:
        return "fichier trop gros";
    case ENOMEM:
        return "mémoire insuffisante";
    case EBUSY:
    case ETXTBSY:
        return "fichier occupé";
    default:
        return "erreur système " + std::to_string(numero) + " (" + std::strerror(numero) + ")";
    }
}

std::string raison_lecture_impossible(const std::string& chemin) {
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return texte_erreur_systeme(errno);
    // A directory opens like a file on Linux; only reading it fails (EISDIR).
    char octet;
    const ssize_t lu = ::read(fd, &octet, 1);
    const int erreur = errno;
    ::close(fd);
    return lu < 0 ? texte_erreur_systeme(erreur) : std::string();
}

} // namespace kelvarin
