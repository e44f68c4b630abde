// Single instructions against recorded cases, read from the gzip file that Z80_VECTORS names. A line is
// name|registers|memory|registers after|memory after|port traffic|T-states, all in hexadecimal.

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

#include <zlib.h>

#include "framework/helpers/text.h"
#include "tests/cpu/z80/flat_machine.h"

namespace {

using Registers = std::map<std::string, int>;

// The order of the file's registers.
const std::string NAMES[] = {"pc",  "sp",  "a",   "f",   "b", "c", "d",  "e", "h",  "l",    "ix",  "iy",
                             "af2", "bc2", "de2", "hl2", "i", "r", "wz", "q", "im", "iff1", "iff2"};
const std::map<std::string, u16*> WORDS = {{"pc", &z80_pc},   {"sp", &z80_sp},   {"ix", &z80_ix},
                                           {"iy", &z80_iy},   {"af2", &z80_af2}, {"bc2", &z80_bc2},
                                           {"de2", &z80_de2}, {"hl2", &z80_hl2}, {"wz", &z80_wz}};
const std::map<std::string, u8*> BYTES = {{"a", &z80_a()},
                                          {"f", &z80_f()},
                                          {"b", &z80_b()},
                                          {"c", &z80_c()},
                                          {"d", &z80_d()},
                                          {"e", &z80_e()},
                                          {"h", &z80_h()},
                                          {"l", &z80_l()},
                                          {"i", &z80_high(z80_ir)},
                                          {"r", &z80_low(z80_ir)},
                                          {"q", &z80_xcf},
                                          {"im", &z80_imd},
                                          {"iff1", &z80_low(z80_iff)},
                                          {"iff2", &z80_high(z80_iff)}};

// Where this processor means to differ from the recorded one, and nowhere else. Each entry amends what
// is expected, and what was seen where the difference lies in how the file can record it.
struct Allowance {
    const char* opcodes;
    void (*amend)(const Registers& before, Registers& expected, Registers& actual);
};
const Allowance ALLOWANCES[] = {
    // PC stays on a HALT.
    {"76;DD 76;FD 76", [](const Registers&, Registers& expected,
                          Registers&) { expected["pc"] = (expected["pc"] - 1) & 0xFFFF; }},
    // A prefix that does not act is a step of its own (run_case takes a second step for it), and clears Q,
    // so SCF and CCF after it always let the old X and Y shine through.
    {"DD 37;DD 3F;FD 37;FD 3F", [](const Registers& before, Registers& expected,
                                   Registers&) { expected["f"] |= before.at("f") & 0x28; }},
    // LD A,I and LD A,R read IFF1.
    {"ED 57;ED 5F",
     [](const Registers& before, Registers& expected, Registers&) {
         expected["q"] = expected["f"] = (expected["f"] & ~Z80_FLAG_V) | before.at("iff1") * Z80_FLAG_V;
     }},
    // RETN and RETI leave IFF1 alone.
    {"ED 45;ED 4D;ED 55;ED 5D;ED 65;ED 6D;ED 75;ED 7D",
     [](const Registers& before, Registers& expected, Registers&) { expected["iff1"] = before.at("iff1"); }},
    // Q is compared as zero or not: the file's Q is a copy of F, which cannot show that an instruction
    // has written a zero there.
    {"*",
     [](const Registers&, Registers& expected, Registers& actual) {
         expected["q"] = expected["q"] && expected["f"];
         actual["q"] = actual["q"] && actual["f"];
     }},
};

Registers parse_registers(const std::string& field) {
    Registers registers;
    std::istringstream values(field);
    for (const std::string& name : NAMES) values >> std::hex >> registers[name];
    return registers;
}

// The pairs of "1f=2 20=3", or of "r1f=2".
std::vector<std::pair<int, int>> parse_pairs(const std::string& field) {
    std::vector<std::pair<int, int>> pairs;
    std::istringstream words(field);
    for (std::string word; words >> word;)
        pairs.emplace_back(std::stoi(word.substr(word[0] == 'r' || word[0] == 'w'), nullptr, 16),
                           std::stoi(word.substr(word.find('=') + 1), nullptr, 16));
    return pairs;
}

Registers current_registers() {
    Registers registers;
    for (const auto& [name, word] : WORDS) registers[name] = *word;
    for (const auto& [name, byte] : BYTES) registers[name] = *byte;
    return registers;
}

void run_case(const std::string& line) {
    enum { NAME, REGISTERS, MEMORY, REGISTERS_AFTER, MEMORY_AFTER, PORTS, T_STATES, FIELDS };
    std::istringstream stream(line);
    std::array<std::string, FIELDS> field;
    for (std::string& text : field) ASSERT_TRUE(std::getline(stream, text, '|')) << line;
    SCOPED_TRACE(field[NAME]);

    const Registers before = parse_registers(field[REGISTERS]);
    Registers expected = parse_registers(field[REGISTERS_AFTER]);
    const std::string opcode = field[NAME].substr(0, field[NAME].rfind(' '));

    prepare_processor();
    for (const auto& [name, word] : WORDS) *word = before.at(name);
    for (const auto& [name, byte] : BYTES) *byte = before.at(name);
    ram.fill(0);
    for (const auto& [address, value] : parse_pairs(field[MEMORY])) ram.at(address) = value;
    auto ram_after = ram;
    for (const auto& [address, value] : parse_pairs(field[MEMORY_AFTER])) ram_after.at(address) = value;

    char traffic[20] = "";
    for (const auto& [port, value] : parse_pairs(field[PORTS])) {
        port_value = value;
        std::snprintf(traffic, sizeof traffic, field[PORTS][0] == 'r' ? "in %04X" : "out %04X=%02X", port,
                      value);
    }
    int port_accesses = 0;
    while_hook = [&] { ++port_accesses; };

    std::string calls = run();
    int t_states = synced_time;
    const bool lone_prefix = t_states == 4 && (opcode.starts_with("DD ") || opcode.starts_with("FD "));
    if (lone_prefix) {
        calls = run();
        t_states += synced_time;
    }

    Registers actual = current_registers();
    for (const auto& [opcodes, amend] : ALLOWANCES)
        if (multiglobbing(opcodes, opcode, false)) amend(before, expected, actual);
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(ram == ram_after);
    EXPECT_EQ(port_accesses, *traffic ? 1 : 0);
    EXPECT_NE(calls.find(traffic), calls.npos) << calls;
    EXPECT_EQ(t_states, std::stoi(field[T_STATES], nullptr, 16));
}

} // namespace

TEST(Vectors, EveryCaseAgrees) {
    const char* path = std::getenv("Z80_VECTORS");
    if (!path || !*path) GTEST_SKIP() << "Z80_VECTORS names no file";
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path, "rb"), gzclose);
    ASSERT_TRUE(file) << path;
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    int cases = 0;
    for (char line[1024]; result.total_part_count() < 20 && gzgets(file.get(), line, sizeof line); ++cases)
        run_case(line);
    int error = Z_OK;
    gzerror(file.get(), &error);
    EXPECT_EQ(error, Z_OK);
    EXPECT_GT(cases, 0);
}
