/*
 * Decides whether a window can be opened and holds Qt's messages back while a guard lives. The
 * decision reads QT_QPA_PLATFORM, lets a platform argument override it, then tests the names
 * against the display variables. The guard creates the shared list retenus and installs the
 * handler that fills it. A fatal message ends the process there; otherwise the destructor restores
 * the earlier handler and replays the list through it, in order of arrival.
 */
#include "ui/session_graphique.hpp"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace kelvarin::ui {

namespace {

std::string_view variable(const char* nom) {
    const char* valeur = std::getenv(nom);
    return valeur ? std::string_view(valeur) : std::string_view();
}

// Owns copies of the context strings, because the pointers Qt passes need not outlive the handler
// call and the replay comes later.
struct message_retenu {
    QtMsgType type;
    std::string fichier, fonction, categorie;
    int ligne;
    QString texte;
};

// Owned by the one live guard; the handler is a plain function and cannot carry state.
std::unique_ptr<std::vector<message_retenu>> retenus;

std::string copie(const char* texte) {
    return texte ? std::string(texte) : std::string();
}

void gestionnaire(QtMsgType type, const QMessageLogContext& contexte, const QString& texte) {
    if (type == QtFatalMsg) {
        std::fputs(message_sans_affichage, stderr);
        // _Exit runs no destructors or exit handlers and need not flush streams, so the message is
        // pushed out first.
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (retenus)
        retenus->push_back({type, copie(contexte.file), copie(contexte.function),
                            copie(contexte.category), contexte.line, texte});
}

} // namespace

bool affichage_possible(std::string_view plateforme, std::string_view display,
                        std::string_view wayland) {
    if (plateforme.empty()) return !display.empty() || !wayland.empty();
    // Qt tries the platforms of a list in turn.
    while (!plateforme.empty()) {
        const std::size_t fin = plateforme.find(';');
        std::string_view nom = plateforme.substr(0, fin);
        // Drops the options: with no display, "xcb:a;offscreen" gives "xcb", which is passed over,
        // then "offscreen", which returns true.
        nom = nom.substr(0, nom.find(':'));
        if (nom != "xcb" || !display.empty()) return true;
        plateforme =
            fin == std::string_view::npos ? std::string_view() : plateforme.substr(fin + 1);
    }
    return false;
}

bool affichage_possible(int argc, char** argv) {
    std::string_view plateforme = variable("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            plateforme = argv[i + 1];
    return affichage_possible(plateforme, variable("DISPLAY"), variable("WAYLAND_DISPLAY"));
}

garde_sans_affichage::garde_sans_affichage() {
    retenus = std::make_unique<std::vector<message_retenu>>();
    precedent_ = qInstallMessageHandler(gestionnaire);
}

garde_sans_affichage::~garde_sans_affichage() {
    qInstallMessageHandler(precedent_);
    // Moving the list out leaves retenus null, so nothing can be appended to it during the replay.
    const auto liste = std::move(retenus);
    for (const message_retenu& m : *liste) {
        const QMessageLogContext contexte(m.fichier.c_str(), m.ligne, m.fonction.c_str(),
                                          m.categorie.c_str());
        if (precedent_)
            precedent_(m.type, contexte, m.texte);
        else
            std::fprintf(stderr, "%s\n", qPrintable(m.texte));
    }
}

} // namespace kelvarin::ui
