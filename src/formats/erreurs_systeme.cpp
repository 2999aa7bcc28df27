#include "formats/erreurs_systeme.hpp"

#include <cerrno>

namespace kelvarin {

std::string raison_systeme(int numero_erreur) {
    switch (numero_erreur) {
    case ENOSPC:
        return "disque plein";
    case EDQUOT:
        return "quota de disque dépassé";
    case EFBIG:
        return "fichier trop grand pour la limite de taille des fichiers";
    case EROFS:
        return "système de fichiers en lecture seule";
    case EACCES:
    case EPERM:
        return "permission refusée";
    case ENOENT:
        return "fichier ou dossier introuvable";
    case ENOTDIR:
        return "un élément du chemin n'est pas un dossier";
    case EISDIR:
        return "c'est un dossier, pas un fichier";
    case ELOOP:
        return "boucle de liens symboliques";
    case ENAMETOOLONG:
        return "nom de fichier trop long";
    case EIO:
        return "erreur d'entrée-sortie du disque";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers ouverts";
    case ENOMEM:
        return "mémoire insuffisante";
    case ETXTBSY:
        return "fichier occupé";
    case EBUSY:
        return "fichier ou périphérique occupé";
    case EEXIST:
        return "aucun nom de fichier temporaire libre dans le dossier";
    case EINVAL:
        return "opération refusée par le système de fichiers";
    default:
        return "erreur système n° " + std::to_string(numero_erreur);
    }
}

} // namespace kelvarin
