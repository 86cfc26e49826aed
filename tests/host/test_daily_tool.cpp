// The daily tool around the simulator: the console through the pseudo-terminal
// (held at reset until a terminal opens it; make monitor both ways), the
// quiet build steps, the size and RAM figures against the linker's layout,
// and the editor and debugger configurations.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support.h"

namespace {

const std::string kSource = F411_SOURCE_DIR;
const std::string kBuild =
    std::string(F411_HOST_DIR).substr(0, std::string(F411_HOST_DIR).rfind('/'));
const std::string kFirmware = std::string(F411_FW_DIR) + "/firmware.elf";

// A program in the background with its standard streams on pipes, killed
// with the test at the latest.
class Child {
 public:
  explicit Child(const std::string& command) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(err[1], 2);
      for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
  }
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, out_, err_})
      if (fd >= 0) close(fd);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  void close_input() {
    close(in_);
    in_ = -1;
  }
  void send(const std::string& bytes) {
    ASSERT_EQ(write(in_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Reads stdout (or stderr) until `done` holds for what came so far, the
  // stream ends or 20 s pass (a bound against hanging, not a measure).
  std::string read_until(bool from_stderr, const std::function<bool(const std::string&)>& done) {
    std::string& text = from_stderr ? err_text_ : out_text_;
    const int fd = from_stderr ? err_ : out_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done(text) && std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[512];
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
  }
  bool running() {
    if (reaped_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    reaped_ = true;
    status_ = status;
    return false;
  }
  // Exit status; 128 + N for a shell ended by signal N's trap, -1 when the
  // process itself was killed by a signal.
  int wait() {
    if (!reaped_) {
      waitpid(pid_, &status_, 0);
      reaped_ = true;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  std::string out_text_, err_text_;
};

// "f411sim: USART2 on /dev/pts/N" -> "/dev/pts/N" ("" until the line came).
std::string pty_path(const std::string& err) {
  std::smatch m;
  return std::regex_search(err, m, std::regex("f411sim: USART2 on (\\S+)\n")) ? m[1].str() : "";
}

// At least `count` bytes (fewer when the terminal closes first; at most
// 20 s: a bound against hanging, not a measure).
std::string read_bytes(int fd, std::size_t count) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (text.size() < count && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[512];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  return text;
}

TEST(PtyWait, TerminalOpenedLateSeesTheConsoleFromItsFirstByte) {
  // The greeting and the first results, as the console shows them.
  const f411test::CommandResult plain = f411test::run_f411sim(kFirmware + " --time 1s");
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  ASSERT_GT(plain.out.size(), 200u);
  const std::string first = plain.out.substr(0, 200);

  Child sim(std::string("exec ") + F411SIM_PATH + " " + kFirmware + " --pty --pty-wait --quiet");
  const std::string path =
      pty_path(sim.read_until(true, [](const std::string& e) { return !pty_path(e).empty(); }));
  ASSERT_FALSE(path.empty());
  // A terminal that comes late: the board waits for it at reset.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(sim.running());
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY);
  ASSERT_GE(fd, 0) << path;
  const std::string seen = read_bytes(fd, first.size());
  close(fd);
  EXPECT_EQ(seen.substr(0, first.size()), first);
  kill(sim.pid(), SIGTERM);
  EXPECT_EQ(sim.wait(), 128 + SIGTERM);
}

TEST(PtyWait, SignalWhileWaitingEndsWithTheCoreStillAtReset) {
  const std::string dir = f411test::temp_dir();
  Child sim(std::string("exec ") + F411SIM_PATH + " " + kFirmware +
            " --pty --pty-wait --quiet --state " + dir + "/state.json");
  ASSERT_FALSE(pty_path(sim.read_until(true, [](const std::string& e) {
                 return !pty_path(e).empty();
               })).empty());
  kill(sim.pid(), SIGTERM);
  EXPECT_EQ(sim.wait(), 128 + SIGTERM);
  const nlohmann::json state = f411test::read_state(dir + "/state.json");
  EXPECT_EQ(state.at("instructions").get<uint64_t>(), 0u);
}

TEST(PtyWait, WithoutPtyIsOneLineAndExitTwo) {
  const f411test::CommandResult r = f411test::run_f411sim(kFirmware + " --pty-wait --time 1ms");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "f411sim: --pty-wait needs --pty\n");
}

// True while a process runs with this text in its command line.
bool process_with(const std::string& text) {
  DIR* proc = opendir("/proc");
  if (!proc) return false;
  bool found = false;
  while (const dirent* e = readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::string cmdline = f411test::read_file(std::string("/proc/") + e->d_name + "/cmdline");
    for (char& c : cmdline)
      if (c == '\0') c = ' ';
    if (cmdline.find(text) != std::string::npos) found = true;
  }
  closedir(proc);
  return found;
}

TEST(Monitor, KeysReachTheBoardAndItsRepliesShowFromTheFirstByte) {
  // The echo image under a name no other process uses, to see its simulator end.
  const std::string elf = f411test::temp_dir() + "/monitor_echo.elf";
  {
    std::ifstream in(f411test::image("echo"), std::ios::binary);
    std::ofstream out(elf, std::ios::binary);
    out << in.rdbuf();
  }
  Child monitor("cd " + kSource + " && BUILD=" + kBuild + " ELF=" + elf +
                " exec sh tools/monitor.sh --sim");
  // The greeting, whole: nothing lost before the monitor opened the
  // terminal. Then what is typed comes back.
  EXPECT_EQ(monitor.read_until(false, [](const std::string& o) { return o.size() >= 6; }),
            "echo\r\n");
  monitor.send("hi\r");
  EXPECT_EQ(monitor.read_until(false, [](const std::string& o) { return o.size() >= 9; }),
            "echo\r\nhi\r");
  // The input ends (the part that sends keys is done); the board's output
  // still shows until the monitor is stopped, and its simulator with it.
  monitor.close_input();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(monitor.running());
  kill(monitor.pid(), SIGTERM);
  EXPECT_EQ(monitor.wait(), 128 + SIGTERM);
  for (int i = 0; i < 200 && process_with(elf); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_FALSE(process_with(elf)) << "the simulator outlived the monitor";
}

TEST(QuietBuild, OutputOnlyWhenAStepFailsWithoutProgressLines) {
  const std::string log = f411test::temp_dir() + "/step.log";
  const std::string steps =
      "echo '[ 40%] Building C object a.o'; echo 'Scanning dependencies of x';";
  const struct {
    std::string command;
    int code;
    std::string shown;
  } cases[] = {
      {steps + " echo done", 0, ""},
      {steps + " echo 'a.c:3:1: error: boom' >&2; exit 3", 3,
       "a.c:3:1: error: boom\n(failed with exit status 3; the full output is in " + log + ")\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const f411test::CommandResult r = f411test::run_command(
        "cd " + kSource + " && V= sh tools/quiet.sh " + log + " sh -c \"" + c.command + "\"");
    EXPECT_EQ(r.exit_code, c.code);
    EXPECT_EQ(r.out + r.err, c.shown);
    // The log keeps everything.
    EXPECT_NE(f411test::read_file(log).find("[ 40%] Building C object a.o"), std::string::npos);
  }
}

// make fw on the tests' own (built) firmware tree: CMake runs again, the
// images are up to date, and all that shows is one size line per image.
// Then make run on the same tree (in this test, not beside it: both build
// there): the firmware's size line and then only its console, from the first
// byte, until Ctrl-C ends it and the simulator with it.
TEST(QuietBuild, MakeFwShowsOneSizeLinePerImageAndMakeRunThenTheConsole) {
  const f411test::CommandResult r =
      f411test::run_command("make --no-print-directory -C " + kSource + " fw V= BUILD=" + kBuild);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = f411test::lines_of(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  const std::string size =
      ": flash [0-9,]+ B, RAM [0-9,]+ B \\(\\+ [0-9,]+ B heap and stack reserve\\)";
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(kBuild + "/fw/firmware\\.elf" + size)))
      << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(kBuild + "/fw/firmware_int8\\.elf" + size)))
      << lines[1];

  // make run builds the simulator too: given BUILD as an absolute path, as
  // here, it finds the host tree configured as make test left it.
  const std::string host_args = f411test::read_file(std::string(F411_HOST_DIR) + "/configure-args");
  // timeout leads a process group of its own and passes the Ctrl-C on to it.
  Child run("exec timeout -s INT 60 make --no-print-directory -C " + kSource +
            " run V= BUILD=" + kBuild);
  const std::string out = run.read_until(
      false, [](const std::string& o) { return o.find("x_value : ") != std::string::npos; });
  kill(run.pid(), SIGINT);
  run.wait();  // timeout ends by the Ctrl-C it passed on
  const std::size_t first_end = out.find('\n');
  ASSERT_NE(first_end, std::string::npos) << out;
  EXPECT_TRUE(
      std::regex_match(out.substr(0, first_end), std::regex(kBuild + "/fw/firmware\\.elf" + size)))
      << out;
  EXPECT_EQ(
      out.substr(first_end + 1).rfind("test uart \n\r\r\nLa valeur de e est 5\n\rx_value : ", 0),
      0u)
      << out;
  EXPECT_EQ(f411test::read_file(std::string(F411_HOST_DIR) + "/configure-args"), host_args);
  // On stderr, make's note of the Ctrl-C is all.
  const std::string err = run.read_until(true, [](const std::string&) { return false; });
  for (const std::string& line : f411test::lines_of(err))
    EXPECT_TRUE(std::regex_match(line, std::regex("make(\\[[0-9]+\\])?: \\*\\*\\* .*Error 130")))
        << err;
}

// Linker symbols of the firmware image.
uint32_t symbol(const f411::Simulator& sim, const std::string& name) {
  return f411test::address_of(sim, name);
}

TEST(SizeFigures, SizeLineAndRamFiguresAgreeWithTheLinkersLayout) {
  const auto sim = std::make_unique<f411::Simulator>(kFirmware);
  const uint32_t sdata = symbol(*sim, "_sdata"), edata = symbol(*sim, "_edata");
  const uint32_t ebss = symbol(*sim, "_ebss"), sidata = symbol(*sim, "_sidata");
  const uint32_t reserves = symbol(*sim, "_Min_Heap_Size") + symbol(*sim, "_Min_Stack_Size");

  const f411test::CommandResult line =
      f411test::run_command("cd " + kSource + " && sh tools/size-line.sh --numbers " + kFirmware);
  ASSERT_EQ(line.exit_code, 0) << line.err;
  unsigned flash = 0, ram = 0, reserve = 0;
  ASSERT_EQ(std::sscanf(line.out.c_str(), "%u %u %u", &flash, &ram, &reserve), 3) << line.out;
  // Flash ends with the initial values of .data; RAM with .bss; the reserve
  // section holds both reserves (aligned).
  EXPECT_EQ(flash, sidata + (edata - sdata) - 0x08000000u);
  EXPECT_EQ(ram, ebss - 0x20000000u);
  EXPECT_GE(reserve, reserves);
  EXPECT_LT(reserve, reserves + 8);

  const f411test::CommandResult figures = f411test::run_command(
      "cd " + kSource + " && BUILD=" + f411test::temp_dir() + " F411SIM=" + F411SIM_PATH +
      " sh tools/ram-figures.sh " + kFirmware + " 1s");
  ASSERT_EQ(figures.exit_code, 0) << figures.err;
  EXPECT_NE(figures.out.find("static_ram: " + std::to_string(ebss - sdata) + " "),
            std::string::npos)
      << figures.out;
  EXPECT_NE(figures.out.find("static_ram_with_reserves: " + std::to_string(ram + reserve) + " "),
            std::string::npos)
      << figures.out;
}

// "stack_used: N of R reserved (...)[, ABOVE THE RESERVE]"
struct Use {
  long used = -1, reserved = -1;
  bool flagged = false;
};
Use use_of(const std::string& figures, const std::string& key) {
  std::smatch m;
  Use u;
  if (std::regex_search(figures, m,
                        std::regex(key + ": ([0-9]+) of ([0-9]+) reserved \\([^)]*\\)(.*)\n"))) {
    u.used = std::stol(m[1]);
    u.reserved = std::stol(m[2]);
    u.flagged = m[3] == ", ABOVE THE RESERVE";
  }
  return u;
}

TEST(SizeFigures, StackAndHeapUseAreSetAgainstTheReservesAndFlaggedAbove) {
  // fw_syscalls takes the whole heap up to the stack reserve.
  const struct {
    std::string elf, time;
    bool heap_above;
  } cases[] = {
      {kFirmware, "1s", false},
      {f411test::image("fw/fw_syscalls"), "100ms", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elf);
    const std::string dir = f411test::temp_dir();
    const f411test::CommandResult r =
        f411test::run_command("cd " + kSource + " && BUILD=" + dir + " F411SIM=" + F411SIM_PATH +
                              " sh tools/ram-figures.sh " + c.elf + " " + c.time);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const f411::Simulator image(c.elf);
    // The stack's high-water mark as the simulator reports it.
    const nlohmann::json state = f411test::read_state(dir + "/ram-figures-state.json");
    const Use stack = use_of(r.out, "stack_used"), heap = use_of(r.out, "heap_used");
    EXPECT_EQ(stack.used, 0x20020000L - static_cast<long>(f411test::word(state.at("stack_min"))));
    EXPECT_EQ(stack.reserved, static_cast<long>(symbol(image, "_Min_Stack_Size")));
    EXPECT_EQ(heap.reserved, static_cast<long>(symbol(image, "_Min_Heap_Size")));
    EXPECT_EQ(stack.flagged, stack.used > stack.reserved) << r.out;
    EXPECT_EQ(heap.flagged, heap.used > heap.reserved) << r.out;
    if (c.heap_above) {
      EXPECT_TRUE(heap.flagged) << r.out;
    }
    EXPECT_GE(heap.used, 0) << r.out;
  }
}

nlohmann::json json_file(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(EditorConfig, PresetsAndDebuggerConfigurationsMatchTheBuildTrees) {
  // Presets: the trees the Makefile builds, with its toolchain and build types.
  const nlohmann::json presets = json_file(kSource + "/CMakePresets.json");
  ASSERT_FALSE(presets.is_discarded());
  std::map<std::string, nlohmann::json> configure;
  for (const auto& p : presets.at("configurePresets")) configure[p.at("name")] = p;
  const struct {
    std::string name, dir, type;
    bool cross;
  } trees[] = {{"host", "build/host", "Release", false},
               {"fw", "build/fw", "Release", true},
               {"fw-debug", "build/fw-debug", "Debug", true}};
  for (const auto& t : trees) {
    SCOPED_TRACE(t.name);
    ASSERT_EQ(configure.count(t.name), 1u);
    const nlohmann::json& p = configure[t.name];
    EXPECT_EQ(p.at("binaryDir"), "${sourceDir}/" + t.dir);
    EXPECT_EQ(p.at("cacheVariables").at("CMAKE_BUILD_TYPE"), t.type);
    EXPECT_EQ(p.at("cacheVariables").at("CMAKE_EXPORT_COMPILE_COMMANDS"), "ON");
    EXPECT_EQ(p.at("cacheVariables").contains("CMAKE_TOOLCHAIN_FILE"), t.cross);
    bool built = false;
    for (const auto& b : presets.at("buildPresets")) built |= b.at("configurePreset") == t.name;
    EXPECT_TRUE(built);
  }
  // CMake itself accepts the file.
  const f411test::CommandResult list =
      f411test::run_command("cd " + kSource + " && cmake --list-presets=all");
  EXPECT_EQ(list.exit_code, 0) << list.err;

  // Cortex-Debug: the simulator's GDB server, started by a task, and a real
  // board through OpenOCD; both on the Debug image.
  const nlohmann::json launch = json_file(kSource + "/.vscode/launch.json");
  const nlohmann::json tasks = json_file(kSource + "/.vscode/tasks.json");
  ASSERT_FALSE(launch.is_discarded());
  ASSERT_FALSE(tasks.is_discarded());
  std::map<std::string, nlohmann::json> by_server;
  for (const auto& c : launch.at("configurations")) {
    EXPECT_EQ(c.at("type"), "cortex-debug");
    EXPECT_EQ(c.at("executable"), "${workspaceFolder}/build/fw-debug/firmware.elf");
    by_server[c.at("servertype")] = c;
  }
  ASSERT_EQ(by_server.size(), 2u);
  const nlohmann::json& sim = by_server["external"];
  EXPECT_EQ(sim.at("gdbTarget"), "localhost:3333");
  bool task_found = false;
  for (const auto& t : tasks.at("tasks")) {
    if (t.at("label") != sim.at("preLaunchTask")) continue;
    task_found = true;
    EXPECT_TRUE(t.at("isBackground").get<bool>());
    const std::string command = t.at("command").get<std::string>() + " " + t.at("args").dump();
    EXPECT_NE(command.find("f411sim"), std::string::npos) << command;
    EXPECT_NE(command.find("\"--gdb\",\"3333\""), std::string::npos) << command;
    EXPECT_NE(command.find("build/fw-debug/firmware.elf"), std::string::npos) << command;
  }
  EXPECT_TRUE(task_found) << sim.at("preLaunchTask");
  const nlohmann::json& board = by_server["openocd"];
  EXPECT_EQ(board.at("configFiles"), nlohmann::json::array({"board/st_nucleo_f4.cfg"}));
}

TEST(EditorConfig, CompileCommandsOfBothTreesMergeIntoOne) {
  const std::string dir = f411test::temp_dir();
  const struct {
    std::string tree, file;
  } trees[] = {{"host", "sim/main.cpp"}, {"fw", "Core/Src/main.cc"}};
  for (const auto& t : trees) {
    ASSERT_EQ(system(("mkdir -p " + dir + "/" + t.tree).c_str()), 0);
    std::ofstream(dir + "/" + t.tree + "/compile_commands.json")
        << "[\n{\n  \"directory\": \"/x\",\n  \"command\": \"cc -c " << t.file
        << "\",\n  \"file\": \"/x/" << t.file << "\"\n},\n{\n  \"directory\": \"/x\",\n"
        << "  \"command\": \"cc -c b.c\",\n  \"file\": \"/x/" << t.tree << "/b.c\"\n}\n]\n";
  }
  const f411test::CommandResult r = f411test::run_command(
      "cd " + dir + " && sh " + kSource + "/tools/compile-commands.sh host fw missing");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json merged = json_file(dir + "/compile_commands.json");
  ASSERT_TRUE(merged.is_array()) << f411test::read_file(dir + "/compile_commands.json");
  std::vector<std::string> files;
  for (const auto& e : merged) files.push_back(e.at("file"));
  EXPECT_EQ(files, (std::vector<std::string>{"/x/sim/main.cpp", "/x/host/b.c",
                                             "/x/Core/Src/main.cc", "/x/fw/b.c"}));
}

}  // namespace
