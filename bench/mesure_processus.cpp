// Runs a command several times and prints, for the whole process, the median wall-clock time
// and the largest peak of resident memory: what a user waits for and what the machine must
// hold, start-up and exit included.
//
//   mesure_processus [-c CODE] FOIS COMMANDE [ARGUMENTS...]
//
// prints one line: "<median seconds> s <peak kilobytes> Kio". The command's own output is
// discarded; a run that fails (exits with another code than 0, or than CODE when given: a
// comparison of two bases that differ exits with 1) stops the measure with exit code 1.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    int code_attendu = 0;
    if (argc >= 3 && std::string_view(argv[1]) == "-c") {
        code_attendu = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage : mesure_processus [-c CODE] FOIS COMMANDE [ARGUMENTS...]\n");
        return 2;
    }
    const int fois = std::max(1, std::atoi(argv[1]));
    std::vector<double> durees;
    long pic = 0;
    for (int k = 0; k < fois; ++k) {
        const auto debut = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid < 0) return 1;
        if (pid == 0) {
            const int nul = open("/dev/null", O_WRONLY);
            if (nul >= 0) dup2(nul, STDOUT_FILENO);
            execvp(argv[2], argv + 2);
            _exit(127);
        }
        int etat = 0;
        rusage usage{};
        if (wait4(pid, &etat, 0, &usage) != pid) return 1;
        durees.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
        pic = std::max(pic, usage.ru_maxrss);
        if (!WIFEXITED(etat) || WEXITSTATUS(etat) != code_attendu) {
            std::fprintf(stderr, "mesure_processus : %s a échoué\n", argv[2]);
            return 1;
        }
    }
    std::sort(durees.begin(), durees.end());
    std::printf("%.3f s %ld Kio\n", durees[durees.size() / 2], pic);
    return 0;
}
