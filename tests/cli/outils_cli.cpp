/*
 * Runs the command-line program for the tests and collects its exit code, standard output and
 * standard error. lance_cli goes through QProcess and can add environment variables.
 * lance_cli_octets forks and executes directly, which keeps the argument bytes as they are and
 * allows a file-size limit; it captures into temporary files that lit_et_efface reads back. Both
 * give up after one minute, but they report it differently: the first returns -1 with empty texts,
 * the second the negated signal with whatever was written.
 */
#include "outils_cli.hpp"

#include "commun/fixtures.hpp"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvarin::test {

std::vector<std::string> lignes_de(const std::string& texte) {
    std::vector<std::string> l;
    std::istringstream flux(texte);
    // A final line end adds no empty line, but empty lines in between are kept.
    for (std::string ligne; std::getline(flux, ligne);)
        l.push_back(ligne);
    return l;
}

sortie_cli lance_cli(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environnement) {
    QProcess processus;
    QStringList args;
    for (const auto& a : arguments)
        args << QString::fromStdString(a);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& e : environnement) {
        // Entries have the form NAME=value and are cut at the first equals sign, so the value may
        // contain others. A name already in the system environment is replaced.
        const auto egal = e.find('=');
        env.insert(QString::fromStdString(e.substr(0, egal)),
                   QString::fromStdString(e.substr(egal + 1)));
    }
    processus.setProcessEnvironment(env);
    processus.start(QString::fromStdString(chemin_kelvarin_cli()), args);
    sortie_cli r;
    // Also false when the program could not be started. The second wait lets the killed process
    // end before the QProcess object is destroyed.
    if (!processus.waitForFinished(60000)) {
        processus.kill();
        processus.waitForFinished();
        return r;
    }
    // After a crash exitCode means nothing, so -1 stands for it; unlike after a time-out, the
    // output is still collected.
    r.code = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
    r.sortie = processus.readAllStandardOutput().toStdString();
    r.erreurs = processus.readAllStandardError().toStdString();
    return r;
}

namespace {

std::string lit_et_efface(FILE* f) {
    std::string contenu;
    // The child shares the file position through the duplicated descriptor, so the position is at
    // the end of its output and must go back to the start.
    std::rewind(f);
    char tampon[4096];
    for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;)
        contenu.append(tampon, n);
    // Closing a tmpfile also deletes it, so the handle can be read only once.
    std::fclose(f);
    return contenu;
}

} // namespace

sortie_cli lance_cli_octets(const std::vector<std::string>& arguments,
                            unsigned long limite_taille_fichier) {
    // Files rather than pipes: nothing to pump while waiting, and no deadlock on a full pipe.
    FILE* sortie = std::tmpfile();
    FILE* erreurs = std::tmpfile();
    sortie_cli r;
    if (!sortie || !erreurs) return r;
    std::vector<std::string> args = {chemin_kelvarin_cli()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must not change from here until execv. The
    // list is ready before the fork, and execv needs the null pointer at its end.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // If execv returns, it has failed: _exit ends the child with 127 without flushing the stdio
    // buffers copied from the test process.
    if (pid == 0) {
        ::dup2(::fileno(sortie), 1);
        ::dup2(::fileno(erreurs), 2);
        // Set in the child so that the test process keeps its own limit. It also covers the
        // captured output, which goes to regular files.
        if (limite_taille_fichier > 0) {
            const rlimit limite{limite_taille_fichier, limite_taille_fichier};
            ::setrlimit(RLIMIT_FSIZE, &limite);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int etat = 0;
    // With WNOHANG, waitpid returns 0 while the child runs. The loop sleeps a tenth of a second
    // each time, so 600 rounds make the minute.
    for (int dixiemes = 0; ::waitpid(pid, &etat, WNOHANG) == 0; ++dixiemes) {
        if (dixiemes == 600) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &etat, 0);
            break;
        }
        ::usleep(100'000);
    }
    // A normal end gives 0 to 255, a signal its negated number, so a run killed at the time limit
    // gives -9.
    r.code = WIFEXITED(etat) ? WEXITSTATUS(etat) : -WTERMSIG(etat);
    r.sortie = lit_et_efface(sortie);
    r.erreurs = lit_et_efface(erreurs);
    return r;
}

} // namespace kelvarin::test
