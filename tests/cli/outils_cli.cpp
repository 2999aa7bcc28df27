#include "outils_cli.hpp"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace kelvarin::test {

sortie_cli lance_cli(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environnement) {
    QProcess processus;
    QStringList args;
    for (const auto& a : arguments)
        args << QString::fromStdString(a);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& e : environnement) {
        const auto egal = e.find('=');
        env.insert(QString::fromStdString(e.substr(0, egal)),
                   QString::fromStdString(e.substr(egal + 1)));
    }
    processus.setProcessEnvironment(env);
    processus.start(QStringLiteral(KELVARIN_CLI), args);
    sortie_cli r;
    if (!processus.waitForFinished(60000)) {
        processus.kill();
        processus.waitForFinished();
        return r;
    }
    r.code = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
    r.sortie = processus.readAllStandardOutput().toStdString();
    r.erreurs = processus.readAllStandardError().toStdString();
    return r;
}

} // namespace kelvarin::test
