#pragma once
// The dialog tests make one program: compiled together, they share the work of the Qt headers
// and templates that each would otherwise redo. CTest still runs each file's test class alone,
// in a process of its own with a fresh application object: `tests_fenetres NAME [options]`,
// where NAME is the file's name without its extension and the options are Qt Test's.

#include <QObject>

#include <memory>

namespace kelvarin::test {

using fabrique_suite = std::unique_ptr<QObject> (*)();

// Registers the test class of source file `fichier` (its __FILE__); `fenetres` says whether it
// needs a QApplication or only a QCoreApplication.
bool inscrit_suite_qt(const char* fichier, fabrique_suite fabrique, bool fenetres);

} // namespace kelvarin::test

// In place of QTEST_MAIN and QTEST_GUILESS_MAIN, at the end of a test file.
#define KELVARIN_SUITE_QT_(Classe, fenetres)                                                       \
    namespace {                                                                                    \
    [[maybe_unused]] const bool suite_inscrite_##Classe = ::kelvarin::test::inscrit_suite_qt(      \
        __FILE__, [] { return std::unique_ptr<QObject>(new Classe); }, fenetres);                  \
    }
#define KELVARIN_SUITE_QT(Classe) KELVARIN_SUITE_QT_(Classe, true)
#define KELVARIN_SUITE_QT_SANS_FENETRES(Classe) KELVARIN_SUITE_QT_(Classe, false)
