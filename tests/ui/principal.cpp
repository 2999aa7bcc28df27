// The entry point of the dialog tests: runs the one test class its first argument names, as
// QTEST_MAIN would have in a program of its own.
#include "suites.hpp"

#include <QApplication>
#include <QtTest>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kelvarin::test {

namespace {

struct suite_qt {
    fabrique_suite fabrique;
    bool fenetres;
};

std::map<std::string, suite_qt>& suites() {
    static std::map<std::string, suite_qt> s;
    return s;
}

} // namespace

bool inscrit_suite_qt(const char* fichier, fabrique_suite fabrique, bool fenetres) {
    const std::string nom = std::filesystem::path(fichier).stem().string();
    return suites().emplace(nom, suite_qt{fabrique, fenetres}).second;
}

} // namespace kelvarin::test

int main(int argc, char** argv) {
    using kelvarin::test::suites;
    const auto trouvee = argc > 1 ? suites().find(argv[1]) : suites().end();
    if (trouvee == suites().end()) {
        std::fputs("usage : tests_fenetres SUITE [options de Qt Test]\nsuites :", stderr);
        for (const auto& [nom, suite] : suites())
            std::fprintf(stderr, " %s", nom.c_str());
        std::fputs("\n", stderr);
        return 2;
    }
    const kelvarin::test::suite_qt& suite = trouvee->second;
    // Qt Test sees the program name and the options, as it would in a program of its own.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    int n = argc - 1;
    std::unique_ptr<QCoreApplication> application;
    if (suite.fenetres)
        application = std::make_unique<QApplication>(n, arguments.data());
    else
        application = std::make_unique<QCoreApplication>(n, arguments.data());
    application->setAttribute(Qt::AA_Use96Dpi, true);
    const std::unique_ptr<QObject> objet = suite.fabrique();
    return QTest::qExec(objet.get(), n, arguments.data());
}
