// How long whole processes take from exec to exit, measured the same way every time:
// the commands run one after another in turns (round 1: every command once, round 2: every
// command again, ...), so that they share whatever the machine is doing, each with its
// output thrown away, timed by the monotonic clock around posix_spawn and waitpid.
//
//   start_bench [--rounds N] [--warmup N] -- REFERENCE -- COMMAND ... [-- COMMAND ...]
//
// Each command is a program and its arguments (the program is looked up on PATH). The
// report gives every command's median, 10th and 90th percentile in milliseconds and its
// median over the reference's median, then the same median ratio for the processor time
// (user and system) that the process used. scripts/start-time runs it on zelkan-cli.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct TCommand {
    std::vector<std::string> Words;
    std::vector<double> Times;     // wall, milliseconds
    std::vector<double> CpuTimes;  // user and system, milliseconds
};

double NowMs() {
    timespec T{};
    clock_gettime(CLOCK_MONOTONIC, &T);
    return static_cast<double>(T.tv_sec) * 1e3 + static_cast<double>(T.tv_nsec) / 1e6;
}

// One run; false when the program could not be started or did not exit with 0.
bool RunOnce(const TCommand& C, double& Ms, double& CpuMs) {
    std::vector<char*> Argv;
    for (const std::string& W : C.Words) Argv.push_back(const_cast<char*>(W.c_str()));
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t Pid = 0;
    const double Start = NowMs();
    const int Error = posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (Error != 0) return false;
    int Status = 0;
    rusage Usage{};
    if (wait4(Pid, &Status, 0, &Usage) != Pid) return false;
    Ms = NowMs() - Start;
    auto ToMs = [](const timeval& T) {
        return static_cast<double>(T.tv_sec) * 1e3 + static_cast<double>(T.tv_usec) / 1e3;
    };
    CpuMs = ToMs(Usage.ru_utime) + ToMs(Usage.ru_stime);
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

double Quantile(std::vector<double> V, double Q) {
    std::sort(V.begin(), V.end());
    const double At = Q * static_cast<double>(V.size() - 1);
    const size_t Lo = static_cast<size_t>(At);
    const size_t Hi = std::min(Lo + 1, V.size() - 1);
    return V[Lo] + (V[Hi] - V[Lo]) * (At - static_cast<double>(Lo));
}

int Usage() {
    std::fprintf(stderr, "usage: start_bench [--rounds N] [--warmup N] -- REFERENCE -- COMMAND ... [-- COMMAND ...]\n");
    return 2;
}

}  // namespace

int main(int Argc, char** Argv) {
    int Rounds = 300, Warmup = 20;
    std::vector<TCommand> Commands;
    int I = 1;
    for (; I < Argc && std::strcmp(Argv[I], "--") != 0; ++I) {
        if (I + 1 >= Argc) return Usage();
        if (std::strcmp(Argv[I], "--rounds") == 0)
            Rounds = std::atoi(Argv[++I]);
        else if (std::strcmp(Argv[I], "--warmup") == 0)
            Warmup = std::atoi(Argv[++I]);
        else
            return Usage();
    }
    for (; I < Argc; ++I) {
        if (std::strcmp(Argv[I], "--") == 0) {
            Commands.emplace_back();
            continue;
        }
        Commands.back().Words.emplace_back(Argv[I]);
    }
    std::erase_if(Commands, [](const TCommand& C) { return C.Words.empty(); });
    if (Commands.size() < 2 || Rounds < 1 || Warmup < 0) return Usage();

    for (int Round = -Warmup; Round < Rounds; ++Round)
        for (TCommand& C : Commands) {
            double Ms = 0, CpuMs = 0;
            if (!RunOnce(C, Ms, CpuMs)) {
                std::fprintf(stderr, "start_bench: %s did not run cleanly\n", C.Words[0].c_str());
                return 1;
            }
            if (Round >= 0) {
                C.Times.push_back(Ms);
                C.CpuTimes.push_back(CpuMs);
            }
        }

    // The processor time beside the wall time: on a busy machine the wall time is mostly
    // waiting for a core, the processor time much less so.
    const double Reference = Quantile(Commands[0].Times, 0.5);
    const double CpuReference = Quantile(Commands[0].CpuTimes, 0.5);
    std::printf("%d rounds, interleaved; milliseconds\n", Rounds);
    std::printf("%-8s %-8s %-8s %-7s %-8s %-7s %s\n", "median", "p10", "p90", "ratio", "cpu", "ratio", "command");
    for (const TCommand& C : Commands) {
        std::string Line;
        for (const std::string& W : C.Words) Line += (Line.empty() ? "" : " ") + W;
        const double Cpu = Quantile(C.CpuTimes, 0.5);
        std::printf("%-8.3f %-8.3f %-8.3f %-7.2f %-8.3f %-7.2f %s\n", Quantile(C.Times, 0.5), Quantile(C.Times, 0.1),
                    Quantile(C.Times, 0.9), Quantile(C.Times, 0.5) / Reference, Cpu,
                    CpuReference > 0 ? Cpu / CpuReference : 0.0, Line.c_str());
    }
    return 0;
}
