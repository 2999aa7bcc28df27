#include "formats/decodage.hpp"
#include "formats/ecriture_fichier.hpp"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvarin {
namespace test_ecriture_fichier {
namespace {

namespace fs = std::filesystem;

const std::string ancien = "<Version>\n3\n</Version>\n";
const std::string nouveau(4096, 'x');

void ecrit_brut(const std::string& chemin, const std::string& octets) {
    std::ofstream(chemin, std::ios::binary) << octets;
}

std::set<std::string> noms(const std::string& dossier) {
    std::set<std::string> n;
    for (const auto& e : fs::directory_iterator(dossier))
        n.insert(e.path().filename().string());
    return n;
}

// How a failed save is provoked: by the system itself, in-process, or in a child process
// whose limits or mounts must not reach the test program.
enum class moyen { direct, fsync_en_echec, limite_de_taille, systeme_plein };

// What the child saw of its save: nullopt when it wrote the file, else why it did not.
struct issue_enfant {
    std::optional<std::string> raison;
};

// Runs the save in a child that reports through a pipe; "SKIP" when the child cannot set up
// its case (no right to mount here).
std::optional<issue_enfant> dans_un_enfant(moyen m, const std::string& dossier,
                                           const std::string& chemin) {
    int tube[2];
    if (::pipe(tube) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tube[0]);
        const auto rapporte = [&](const std::string& texte, int code) {
            (void)!::write(tube[1], texte.data(), texte.size());
            ::_exit(code);
        };
        if (m == moyen::limite_de_taille) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limite{1024, 1024};
            if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) rapporte("SKIP", 2);
        } else {
            // A tmpfs of 64 KiB in a mount namespace of our own: it vanishes with the child.
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", dossier.c_str(), "tmpfs", 0, "size=64k") != 0)
                rapporte("SKIP", 2);
            ecrit_brut(chemin, ancien);
            // Fill the rest so that any new file finds the disk full.
            std::ofstream remplissage(dossier + "/remplissage", std::ios::binary);
            const std::string bloc(4096, 'r');
            for (int k = 0; k < 64 && remplissage.write(bloc.data(), bloc.size()); ++k)
                remplissage.flush();
        }
        const auto raison = ecrit_fichier(chemin, nouveau);
        // The child's own view of the file: the tmpfs is not visible to the parent.
        const std::string apres = lit_fichier(chemin).value_or("<absent>");
        std::set<std::string> restes = noms(dossier);
        restes.erase("remplissage");
        const bool propre = apres == ancien && restes == std::set<std::string>{"base.equ"};
        rapporte((raison ? "0" : "1") + std::string(propre ? "P" : "S") + raison.value_or(""), 0);
    }
    ::close(tube[1]);
    std::string recu;
    char tampon[512];
    for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;)
        recu.append(tampon, static_cast<std::size_t>(n));
    ::close(tube[0]);
    int etat = 0;
    ::waitpid(pid, &etat, 0);
    if (recu == "SKIP" || recu.size() < 2) return std::nullopt;
    EXPECT_EQ(recu[1], 'P') << "the child saw the old file changed or a temporary file left";
    if (recu[0] == '1') return issue_enfant{};
    return issue_enfant{recu.substr(2)};
}

TEST(ecrit_fichier, echec_laisse_l_ancien_fichier_intact_et_dit_pourquoi_en_francais) {
    const struct {
        const char* nom;
        moyen comment;
        // Builds the case in `dossier` and returns the path to save to; "" to skip the case.
        std::string (*prepare)(const std::string& dossier);
        const char* raison;
    } cas[] = {
        {"fsync en échec", moyen::fsync_en_echec,
         [](const std::string& d) { return d + "/base.equ"; }, "erreur d'entrée-sortie du disque"},
        {"limite de taille des fichiers", moyen::limite_de_taille,
         [](const std::string& d) { return d + "/base.equ"; },
         "fichier trop grand pour la limite de taille des fichiers"},
        {"système de fichiers plein", moyen::systeme_plein,
         [](const std::string& d) { return d + "/base.equ"; }, "disque plein"},
        {"tube nommé", moyen::direct,
         [](const std::string& d) {
             const std::string c = d + "/tube.equ";
             return ::mkfifo(c.c_str(), 0600) == 0 ? c : "";
         },
         "ce n'est pas un fichier ordinaire (périphérique, tube ou socket)"},
        // As /dev/null, which root must never replace; made here so that a fault cannot.
        {"périphérique", moyen::direct,
         [](const std::string& d) {
             const std::string c = d + "/null.equ";
             return ::mknod(c.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? c : "";
         },
         "ce n'est pas un fichier ordinaire (périphérique, tube ou socket)"},
        {"dossier", moyen::direct,
         [](const std::string& d) {
             fs::create_directory(d + "/dossier.equ");
             return d + "/dossier.equ";
         },
         "c'est un dossier, pas un fichier"},
        {"lien symbolique pendant", moyen::direct,
         [](const std::string& d) {
             fs::create_symlink(d + "/absent.equ", d + "/lien.equ");
             return d + "/lien.equ";
         },
         "lien symbolique vers un fichier qui n'existe pas"},
        {"boucle de liens", moyen::direct,
         [](const std::string& d) {
             fs::create_symlink(d + "/b.equ", d + "/a.equ");
             fs::create_symlink(d + "/a.equ", d + "/b.equ");
             return d + "/a.equ";
         },
         "boucle de liens symboliques"},
        {"dossier absent", moyen::direct,
         [](const std::string& d) { return d + "/absent/base.equ"; },
         "fichier ou dossier introuvable"},
        // The rename over it needs only the folder's permission: the file was replaced, even as
        // another user, who then owned it.
        {"lecture seule", moyen::direct,
         [](const std::string& d) {
             const std::string c = d + "/base.equ";
             return ::chmod(c.c_str(), 0444) == 0 ? c : "";
         },
         "fichier protégé en écriture"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir temporaire;
        const std::string dossier = temporaire.path().toStdString();
        ecrit_brut(dossier + "/base.equ", ancien);
        const std::string chemin = c.prepare(dossier);
        if (chemin.empty()) {
            std::cout << "[ SKIPPED  ] " << c.nom << ": cannot be set up here\n";
            continue;
        }
        const std::set<std::string> avant = noms(dossier);

        std::optional<issue_enfant> r;
        switch (c.comment) {
        case moyen::direct:
            r = issue_enfant{ecrit_fichier(chemin, nouveau)};
            break;
        case moyen::fsync_en_echec:
            r = issue_enfant{ecrit_fichier(chemin, nouveau, [](int) {
                errno = EIO;
                return -1;
            })};
            break;
        case moyen::limite_de_taille:
        case moyen::systeme_plein:
            r = dans_un_enfant(c.comment, dossier, chemin);
            break;
        }
        if (!r) {
            std::cout << "[ SKIPPED  ] " << c.nom << ": cannot be set up here\n";
            continue;
        }
        EXPECT_EQ(r->raison, std::optional<std::string>(c.raison));
        EXPECT_EQ(lit_fichier(dossier + "/base.equ"), ancien) << "the old file is untouched";
        EXPECT_EQ(noms(dossier), avant) << "no temporary file left, nothing replaced";
    }
}

TEST(refus_remplacement, fichier_protege_ou_d_un_autre_utilisateur) {
    const char* const protege = "fichier protégé en écriture";
    const char* const autre = "fichier appartenant à un autre utilisateur";
    const struct {
        mode_t mode;
        uid_t proprietaire, utilisateur;
        const char* refus; // nullptr: may be replaced
    } cas[] = {
        {0644, 1000, 1000, nullptr},
        {0600, 1000, 1000, nullptr},
        {0444, 1000, 1000, protege},
        {0400, 1000, 1000, protege},
        {0464, 1000, 1000, protege}, // the group may write, its owner may not
        {0644, 2000, 1000, autre},
        {0666, 2000, 1000, autre}, // anyone may write it, but the new file would be ours
        {0444, 2000, 1000, protege},
        // Root gives a replaced file back its owner, but respects a protection as editors do.
        {0644, 2000, 0, nullptr},
        {0644, 0, 0, nullptr},
        {0444, 2000, 0, protege},
        {0444, 0, 0, protege},
    };
    for (const auto& c : cas) {
        const auto refus = refus_remplacement(S_IFREG | c.mode, c.proprietaire, c.utilisateur);
        EXPECT_EQ(refus, c.refus ? std::optional<std::string>(c.refus) : std::nullopt)
            << std::oct << c.mode << std::dec << " owner " << c.proprietaire << " user "
            << c.utilisateur;
    }
}

volatile std::sig_atomic_t signaux_recus = 0;
extern "C" void compte_signal(int) {
    signaux_recus = signaux_recus + 1;
}

// Ctrl+C or a kill during a save left the hidden temporary file beside the base for good.
TEST(ecrit_fichier, signal_de_fin_pendant_l_ecriture_ne_laisse_pas_de_temporaire) {
    using gestionnaire = void (*)(int);
    const struct {
        const char* nom;
        int signal;
        gestionnaire avant; // the program's own disposition of the signal
        bool fin;           // whether the signal ends the program
    } cas[] = {
        {"SIGTERM", SIGTERM, SIG_DFL, true},
        {"SIGINT", SIGINT, SIG_DFL, true},
        {"SIGHUP", SIGHUP, SIG_DFL, true},
        {"SIGTERM ignored", SIGTERM, SIG_IGN, false},
        {"SIGINT handled by the program", SIGINT, compte_signal, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir temporaire;
        const std::string dossier = temporaire.path().toStdString();
        const std::string chemin = dossier + "/base.equ";
        ecrit_brut(chemin, ancien);
        const pid_t pid = ::fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            std::signal(c.signal, c.avant);
            // The signal arrives once the temporary file holds the new bytes, before the rename.
            const auto raison = ecrit_fichier(chemin, nouveau, [&](int fd) {
                std::raise(c.signal);
                return synchronise_disque(fd);
            });
            // Still running: the save went on, and the program's disposition is back.
            struct sigaction apres {};
            ::sigaction(c.signal, nullptr, &apres);
            const bool attendu = !raison && apres.sa_handler == c.avant &&
                                 (c.avant != compte_signal || signaux_recus == 1);
            ::_exit(attendu ? 0 : 1);
        }
        int etat = 0;
        ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
        if (c.fin) {
            ASSERT_TRUE(WIFSIGNALED(etat)) << "the program ends as the signal asks";
            EXPECT_EQ(WTERMSIG(etat), c.signal);
            EXPECT_EQ(lit_fichier(chemin), ancien);
        } else {
            ASSERT_TRUE(WIFEXITED(etat));
            EXPECT_EQ(WEXITSTATUS(etat), 0) << "save failed, or the disposition was not restored";
            EXPECT_EQ(lit_fichier(chemin), nouveau);
        }
        EXPECT_EQ(noms(dossier), std::set<std::string>{"base.equ"}) << "no temporary file left";
    }
}

TEST(ecrit_fichier, lien_symbolique_ecrit_sa_cible_et_reste_un_lien) {
    QTemporaryDir temporaire;
    const std::string dossier = temporaire.path().toStdString();
    fs::create_directory(dossier + "/ailleurs");
    ecrit_brut(dossier + "/ailleurs/base.equ", ancien);
    fs::create_symlink("ailleurs/base.equ", dossier + "/lien.equ");

    const auto raison = ecrit_fichier(dossier + "/lien.equ", nouveau);
    ASSERT_FALSE(raison.has_value()) << *raison;
    EXPECT_TRUE(fs::is_symlink(dossier + "/lien.equ"));
    EXPECT_EQ(lit_fichier(dossier + "/ailleurs/base.equ"), nouveau);
    EXPECT_EQ(noms(dossier + "/ailleurs"), std::set<std::string>{"base.equ"});
}

TEST(ecrit_fichier, fichier_remplace_garde_ses_droits_et_son_proprietaire) {
    QTemporaryDir temporaire;
    const std::string chemin = temporaire.path().toStdString() + "/base.equ";
    ecrit_brut(chemin, ancien);
    ASSERT_EQ(::chmod(chemin.c_str(), 0640), 0);
    // Only root can give a file away; as another user the owner is ours anyway.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(chemin.c_str(), 4242, 4343), 0);
    }

    const auto raison = ecrit_fichier(chemin, nouveau);
    ASSERT_FALSE(raison.has_value()) << *raison;
    struct stat etat {};
    ASSERT_EQ(::stat(chemin.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(etat.st_uid, 4242u);
        EXPECT_EQ(etat.st_gid, 4343u);
    }
    EXPECT_EQ(lit_fichier(chemin), nouveau);
}

TEST(ecrit_fichier, nouveau_fichier_suit_le_umask) {
    QTemporaryDir temporaire;
    const std::string chemin = temporaire.path().toStdString() + "/neuve.equ";
    const mode_t ancien_masque = ::umask(027);
    const auto raison = ecrit_fichier(chemin, "");
    ::umask(ancien_masque);
    ASSERT_FALSE(raison.has_value()) << *raison;
    struct stat etat {};
    ASSERT_EQ(::stat(chemin.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 07777, 0640u);
    EXPECT_EQ(lit_fichier(chemin), "");
}

} // namespace
} // namespace test_ecriture_fichier
} // namespace kelvarin
