#include "ui/traduction.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kelvarin::ui {

bool installe_traduction_qt(QCoreApplication& application) {
    // Every text of the program is French, so Qt's must be too, even under an English locale:
    // the dates, sizes and numbers its own widgets write as well as its words.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto* traduction = new QTranslator(&application);
    if (!traduction->load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduction;
        return false;
    }
    return QCoreApplication::installTranslator(traduction);
}

void locale_francaise_pour_qt() {
    if (!qEnvironmentVariableIsEmpty("LC_ALL")) return;
    qputenv("LC_MESSAGES", "fr_FR.UTF-8");
    qputenv("LC_TIME", "fr_FR.UTF-8");
}

} // namespace kelvarin::ui
