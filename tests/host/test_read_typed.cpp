// Reading program variables by their C and C++ names, decoded by their
// debug types: the library's read_variable and f411sim --read, on an image
// with variables of every kind (tests/target/diagnosis/typed_vars.cc) and on
// the firmware.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "support.h"

namespace {

using f411test::image;
using nlohmann::json;

constexpr uint64_t kPsPerMs = f411::kPsPerMs;

std::unique_ptr<f411::Simulator> typed_vars_after_start() {
  auto sim = f411test::load("diagnosis/typed_vars");
  sim->run(f411test::until(kPsPerMs));  // .data copied, main has run its stores
  return sim;
}

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08x", v);
  return b;
}

TEST(TypedRead, EachKindOfValueByItsType) {
  const auto sim = typed_vars_after_start();
  const std::string counter_at = hex(f411test::address_of(*sim, "counter"));
  const struct {
    const char* expression;
    std::string text;
    json value;
  } cases[] = {
      {"app::config::record.f", "1.5", 1.5},
      {"app::config::record.d", "-2.25", -2.25},
      {"app::config::record.i8", "-100", -100},
      {"app::config::record.u8", "200", 200},
      {"app::config::record.i16", "-30000", -30000},
      {"app::config::record.u16", "60000", 60000},
      {"app::config::record.i32", "-2000000000", -2000000000},
      {"app::config::record.u32", "4000000000", 4000000000u},
      {"app::config::record.i64", "-5000000000", -5000000000LL},
      {"app::config::record.u64", "18000000000000000000", 18000000000000000000ull},
      {"app::config::record.flag", "true", true},
      {"app::config::record.name", "\"hi\"", "hi"},
      {"app::config::record.mode", "kRunning", "kRunning"},  // enum class
      {"app::config::record.colour", "kRed", "kRed"},        // negative enumerator
      {"app::config::record.inner[1].b", "9", 9},
      {"app::config::record.inner[0]", "{a = -7, b = 8}", {{"a", -7}, {"b", 8}}},
      {"app::config::record.ptr", counter_at, counter_at},  // pointers in hex
      {"target", counter_at, counter_at},
      {"counter", "42", 42},  // after main's increment
      {"counter:raw", "42", 42},
      {"main::calls", "7", 7},  // a function's static
      {"table", "{{1, 2, 3}, {4, 5, 6}}", {{1, 2, 3}, {4, 5, 6}}},
      {"table[1]", "{4, 5, 6}", {4, 5, 6}},
      {"table[1][2]", "6", 6},
      {"(anonymous namespace)::table[0][1]", "2", 2},
      {"word", "{u = 1065353216, f = 1}", {{"u", 1065353216}, {"f", 1.0}}},  // a union
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    std::string error;
    const std::optional<f411::TypedValue> v = sim->read_variable(c.expression, error);
    ASSERT_TRUE(v.has_value()) << error;
    EXPECT_EQ(v->format(), c.text);
    EXPECT_EQ(v->to_json(), c.value);
  }
}

TEST(TypedRead, BitFieldsAndWholeStructs) {
  const auto sim = typed_vars_after_start();
  std::string error;
  const auto v = sim->read_variable("app::config::record", error);
  ASSERT_TRUE(v.has_value()) << error;
  const json j = v->to_json();
  EXPECT_EQ(j.at("low"), 5);
  EXPECT_EQ(j.at("high"), 17);
  EXPECT_EQ(j.at("neg"), -3);  // a signed bit-field
  EXPECT_EQ(j.at("inner"), json::parse(R"([{"a": -7, "b": 8}, {"a": 10, "b": 9}])"));
  // Fields in declaration order in the text.
  const std::string text = v->format();
  EXPECT_EQ(text.rfind("{f = 1.5, d = -2.25, i8 = -100, ", 0), 0u) << text;
  EXPECT_NE(text.find("low = 5, high = 17, neg = -3}"), std::string::npos) << text;
}

TEST(TypedRead, UnknownOrMalformedNamesAreOneLineErrors) {
  const auto sim = typed_vars_after_start();
  const struct {
    const char* expression;
    const char* error;
  } cases[] = {
      {"nosuch", "no variable 'nosuch'"},
      {"record", "no variable 'record'"},  // its namespace is part of the name
      {"unused_variable", "not in the image (the linker removed it"},
      {"app::config::record.nofield", "has no field 'nofield'"},
      {"app::config::record.ptr.x", "is a pointer: use '->'"},
      {"counter.x", "'counter' is not a struct (volatile uint32_t)"},
      {"counter->x", "'counter' is not a pointer to a struct"},
      {"counter[0]", "neither an array nor a pointer"},
      {"table[2]", "index 2 is past the end of 'table' (2 elements)"},
      {"table[1][x]", "malformed index"},
      {"table[1", "malformed index"},
      {"counter.", "a field name must follow"},
      {"counter)", "no variable 'counter)'"},
      {"nosuch:raw", "no symbol 'nosuch'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    std::string error;
    EXPECT_FALSE(sim->read_variable(c.expression, error).has_value());
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(TypedRead, CommandLinePrintsTypedValuesAndKeepsThemInTheState) {
  const std::string dir = f411test::temp_dir();
  const f411test::CommandResult r = f411test::run_f411sim(
      image("diagnosis/typed_vars") +
      " --quiet --time 1ms --read app::config::record.name --read main::calls --read table "
      "--read counter:raw --state " +
      dir + "/state.json");
  // The image waits in main with nothing to wake it: a halt, after the reads.
  EXPECT_EQ(r.exit_code, 1) << r.err;
  const std::vector<std::string> err = f411test::lines_of(r.err);
  ASSERT_GE(err.size(), 5u) << r.err;
  const std::vector<std::string> reads(err.end() - 5, err.end() - 1);
  EXPECT_EQ(reads, (std::vector<std::string>{
                       "f411sim: app::config::record.name = \"hi\"", "f411sim: main::calls = 7",
                       "f411sim: table = {{1, 2, 3}, {4, 5, 6}}", "f411sim: counter:raw = 42"}));
  EXPECT_NE(err.back().find("core halted in main"), std::string::npos) << r.err;
  const json symbols = f411test::read_state(dir + "/state.json").at("symbols");
  EXPECT_EQ(symbols.at("app::config::record.name"), "hi");
  EXPECT_EQ(symbols.at("main::calls"), 7);
  EXPECT_EQ(symbols.at("table"), json::parse("[[1, 2, 3], [4, 5, 6]]"));
  EXPECT_EQ(symbols.at("counter:raw"), 42);

  // An unknown name stops before the run: one line, status 2.
  const f411test::CommandResult bad =
      f411test::run_f411sim(image("diagnosis/typed_vars") + " --time 1ms --read 'table[9]'");
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_EQ(f411test::lines_of(bad.err).size(), 1u) << bad.err;
  EXPECT_NE(bad.err.find("--read: index 9 is past the end of 'table'"), std::string::npos)
      << bad.err;
}

TEST(TypedRead, WithoutDebugInformationSymbolsGiveTheirWord) {
  // The same image stripped of its DWARF: plain symbols still read as raw
  // words, anything more needs the debug information; faults are explained
  // with function names alone.
  const std::string dir = f411test::temp_dir();
  const std::string stripped = dir + "/stripped.elf";
  ASSERT_EQ(f411test::run_command("arm-none-eabi-strip --strip-debug -o " + stripped + " " +
                                  image("diagnosis/diagnosis_bus"))
                .exit_code,
            0);
  auto sim = std::make_unique<f411::Simulator>(stripped);
  sim->run(f411test::until(f411::kPsPerS));
  std::string error;
  const auto v = sim->read_variable("nothing_there", error);
  ASSERT_TRUE(v.has_value()) << error;
  EXPECT_EQ(v->to_json(), 0x60000040u);
  EXPECT_FALSE(sim->read_variable("sink.x", error).has_value());
  EXPECT_EQ(error, "no debug information to resolve 'sink.x'");
  const auto fault = sim->fault();
  ASSERT_TRUE(fault.has_value()) << sim->halt_reason();
  EXPECT_EQ(fault->stacked_pc_at, "raise_fault");
  EXPECT_EQ(fault->stacked_lr_at, "main");
}

TEST(TypedRead, FirmwareHandlesArenaAndLoopState) {
  auto sim = std::make_unique<f411::Simulator>(std::string(F411_FW_DIR) + "/firmware.elf");
  sim->run(f411test::until(300 * kPsPerMs));
  std::string error;
  const auto baud = sim->read_variable("huart2.Init.BaudRate", error);
  ASSERT_TRUE(baud.has_value()) << error;
  EXPECT_EQ(baud->format(), "115200");
  // The peripheral the handle points at, as a pointer.
  const auto instance = sim->read_variable("huart2.Instance", error);
  ASSERT_TRUE(instance.has_value()) << error;
  EXPECT_EQ(instance->to_json(), "0x40004400");
  // Through the handle to the peripheral: its registers' stored values.
  const auto brr = sim->read_variable("huart2.Instance->BRR", error);
  ASSERT_TRUE(brr.has_value()) << error;
  EXPECT_EQ(brr->to_json(), *sim->register_value("USART2.BRR"));
  EXPECT_NE(*sim->register_value("USART2.BRR"), 0u);
  const auto usart = sim->read_variable("huart2.Instance[0]", error);
  ASSERT_TRUE(usart.has_value()) << error;
  EXPECT_EQ(usart->to_json().at("CR1"), *sim->register_value("USART2.CR1"));
  // An arena of 2048 bytes inside an anonymous namespace, by its plain name.
  const auto arena = sim->read_variable("tensor_arena", error);
  ASSERT_TRUE(arena.has_value()) << error;
  EXPECT_EQ(arena->to_json().size(), 2048u);
  const auto byte = sim->read_variable("tensor_arena[5]", error);
  ASSERT_TRUE(byte.has_value()) << error;
  const uint32_t arena_at = f411test::address_of(*sim, "_ZN12_GLOBAL__N_112tensor_arenaE");
  EXPECT_EQ(byte->to_json(), (*sim->read_word(arena_at + 4) >> 8) & 0xFF);
  // x steps by pi/10 each inference: a multiple of it below 2 pi.
  const auto x = sim->read_variable("main::x_val", error);
  ASSERT_TRUE(x.has_value()) << error;
  const double steps = x->to_json().get<double>() / 0.3141592653589793;
  EXPECT_NEAR(steps, std::round(steps), 1e-4) << x->format();
  EXPECT_GE(steps, 0.5);
  // Through pointers: the input tensor's first dimension.
  const auto dim = sim->read_variable("model_input->dims->data[0]", error);
  ASSERT_TRUE(dim.has_value()) << error;
  EXPECT_EQ(dim->format(), "1");
}

}  // namespace
