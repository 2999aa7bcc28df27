// Runs a command several times and prints, for the whole process, the median wall-clock time
// and the largest peak of resident memory: what a user waits for and what the machine must
// hold, start-up and exit included.
//
//   mesure_processus FOIS COMMANDE [ARGUMENTS...]
//
// prints one line: "<median seconds> s <peak kilobytes> Kio". The command's own output is
// discarded; a run that fails stops the measure with exit code 1.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage : mesure_processus FOIS COMMANDE [ARGUMENTS...]\n");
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
        if (!WIFEXITED(etat) || WEXITSTATUS(etat) != 0) {
            std::fprintf(stderr, "mesure_processus : %s a échoué\n", argv[2]);
            return 1;
        }
    }
    std::sort(durees.begin(), durees.end());
    std::printf("%.3f s %ld Kio\n", durees[durees.size() / 2], pic);
    return 0;
}
