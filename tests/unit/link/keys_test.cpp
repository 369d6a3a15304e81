#include "link/keys.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/errors.h"
#include "support/rig.h"

namespace tkw::testing {
namespace {

struct KeysTest : ::testing::Test {
  KeysTest() { rig.open_ports(); }
  link::Keypad keypad() { return rig.control.form1().keypad(); }
  Rig rig;
};

TEST_F(KeysTest, EveryPrimitivePressesItsKeyWithItsFrame) {
  const struct {
    void (*primitive)(const link::Keypad&, std::int16_t);
    std::vector<std::uint8_t> bytes;
  } rows[] = {
      {link::anjian_xing, {0x01, 0x2B, 0x01}},
      {link::anjian_f1_dll, {0x02, 0x2B, 0x02}},
      {link::anjian_f2_dll, {0x03, 0x2B, 0x03}},
      {link::anjian_f5_dll, {0x06, 0x2B, 0x06}},
      {link::anjian_f9_dll, {0x0A, 0x2B, 0x0A}},
      {link::anjian_f11_dll, {0x0C, 0x2B, 0x0C}},
      {link::anjian_esc_dll, {0x0E, 0x2B, 0x0E}},
      {link::anjian_backspace_dll, {0x15, 0x2B, 0x15}},
      {link::anjian_enter_dll, {0x16, 0x2B, 0x16}},
      {link::anjian_jiahao_dll, {0x1C, 0x2B, 0x1C}},
      {link::anjian_jianhao_dll, {0x2E, 0x2B, 0x2E}},
      {link::anjian_xiaoshudian, {0x2F, 0x2B, 0x2F}},
      {link::anjian_shang_dll, {0x60, 0x17, 0x60, 0x2B, 0x17}},
      {link::anjian_xia_dll, {0x60, 0x18, 0x60, 0x2B, 0x18}},
      {link::anjian_you_dll, {0x60, 0x1A, 0x60, 0x2B, 0x1A}},
  };
  FakeWire& wire = rig.serial.wire(keypad_port);
  for (const auto& row : rows) {
    wire.clear_writes();
    row.primitive(keypad(), 10);
    EXPECT_EQ(wire.written(), row.bytes);
    EXPECT_EQ(wire.writes().size(), row.bytes.size()) << "one write a byte";
  }
}

TEST_F(KeysTest, ArrowPausesItsExtraDelayOnTopAfterAllFiveBytes) {
  link::anjian_you_dll(keypad(), 10);
  EXPECT_EQ(rig.keypad.strokes(), (std::vector<Stroke>{{"Right", 60}}));
  EXPECT_TRUE(rig.keypad.well_formed());
}

TEST_F(KeysTest, GeneralTextRule) {
  const struct {
    std::string hao;
    std::vector<std::string> keys;
  } rows[] = {
      {"12a", {"1", "2", "a"}},
      {"A|- C", {}},
      {"", {}},
      {"EFGefg", {"e", "f", "g", "e", "f", "g"}},
      {"abcd", {"a", "b", "c", "d"}},
      {"*.", {"*", "."}},
      {"0123456789", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {"h,+\xE4\xB8\xAD\xFF"
       "9",
       {"9"}},
  };
  for (const auto& row : rows) {
    rig.keypad.clear();
    link::anjian_dll(keypad(), row.hao, 20);
    EXPECT_EQ(rig.keypad.keys(), row.keys) << row.hao;
  }
}

TEST_F(KeysTest, TextKeysGoOutAsFramesOfTheirCodes) {
  link::anjian_dll(keypad(), "09aG*.", 0);
  EXPECT_EQ(rig.serial.wire(keypad_port).written(),
            (std::vector<std::uint8_t>{0x31, 0x2B, 0x31, 0x3A, 0x2B, 0x3A, 0x42, 0x2B, 0x42, 0x48,
                                       0x2B, 0x48, 0x01, 0x2B, 0x01, 0x2F, 0x2B, 0x2F}));
}

TEST_F(KeysTest, GeneralTextPausesOnlyAfterKeys) {
  const std::int64_t start = rig.now_ms();
  link::anjian_dll(keypad(), "1 |2", 20);
  EXPECT_EQ(rig.keypad.strokes(), (std::vector<Stroke>{{"1", 20}, {"2", 20}}));
  EXPECT_EQ(rig.now_ms() - start, 40);
}

TEST_F(KeysTest, FootballTextRules) {
  link::anjian_14fu_dll(keypad(), "3-1,0*a", 5);
  EXPECT_EQ(rig.keypad.strokes(),
            (std::vector<Stroke>{{"3", 5}, {"Right", 55}, {"1", 5}, {"0", 5}}));

  const struct {
    std::string hao;
    std::vector<std::string> keys;
  } any_nine[] = {
      {"1234567890", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {"3,1,0", {"3", "Right", "1", "Right", "0"}},
      {"12345678,9,", {"1", "2", "3", "4", "5", "6", "7", "8", "Right", "9"}},
      {"a1", {"Right", "1"}},
  };
  for (const auto& row : any_nine) {
    rig.keypad.clear();
    link::anjian_ctzc_renjiu_dll(keypad(), row.hao, 5);
    EXPECT_EQ(rig.keypad.keys(), row.keys) << row.hao;
  }
}

TEST_F(KeysTest, ZeroAndNegativeDelaysDoNotPause) {
  link::anjian_dll(keypad(), "12", 0);
  link::anjian_dll(keypad(), "3", -5);
  EXPECT_EQ(rig.keypad.strokes(), (std::vector<Stroke>{{"1", 0}, {"2", 0}, {"3", 0}}));
}

TEST_F(KeysTest, OverlongTextFailsBeforeAnyKey) {
  const std::string at_limit(32767, '1');
  const std::string beyond(32768, '1');
  EXPECT_EQ(error_of([&] { link::anjian_dll(keypad(), beyond, 0); }), ErrorKind::overflow);
  EXPECT_TRUE(rig.keypad.keys().empty());
  link::anjian_dll(keypad(), at_limit, 0);
  EXPECT_EQ(rig.keypad.keys().size(), 32767u);
}

TEST_F(KeysTest, ArrowPauseOverflowFailsBeforeItsFirstByte) {
  EXPECT_THROW(link::anjian_you_dll(keypad(), 32767), Error);
  EXPECT_TRUE(rig.serial.wire(keypad_port).writes().empty());
  link::anjian_you_dll(keypad(), 32717);
  EXPECT_EQ(rig.keypad.strokes(), (std::vector<Stroke>{{"Right", 32767}}));
}

TEST_F(KeysTest, WriteFailureEndsAtTheFailingByte) {
  rig.control.form1().MSComm.set_port_open(false);
  EXPECT_THROW(link::anjian_enter_dll(keypad(), 1), Error);
}

TEST_F(KeysTest, AFrameTornByAFailingWriteStopsThePortUntilItIsOpenedAgain) {
  FakeWire& wire = rig.serial.wire(keypad_port);
  wire.bytes_before_one_failure = 2;
  EXPECT_EQ(error_of([&] { rig.call("tkw_hao_return", {"10"}); }), ErrorKind::port_io);
  EXPECT_EQ(wire.written(), (Bytes{0x0E, 0x2B}));

  // The line would take them now, but they would finish the torn frame.
  EXPECT_EQ(error_of([&] { rig.call("tkw_hao_return", {"10"}); }), ErrorKind::port_io);
  EXPECT_EQ(error_of([&] { link::anjian_dll(keypad(), "12", 10); }), ErrorKind::port_io);
  EXPECT_EQ(wire.written(), (Bytes{0x0E, 0x2B}));

  rig.call("tkw_init", {"1", "2"});
  rig.call("tkw_hao_return", {"10"});
  EXPECT_EQ(wire.written(), (Bytes{0x0E, 0x2B, 0x0E, 0x0E, 0x2B, 0x0E}));
}

// The line a frame was torn on holds its first bytes: opening the port again first finishes that
// frame, with its key's pause, so that the keys that follow are read as keys of their own.
TEST(TornFrame, OpeningThePortAgainFinishesItBeforeAnyKey) {
  const struct {
    const char* name;
    void (*primitive)(const link::Keypad&, std::int16_t);
    std::size_t fails_at;  // the byte of the frame whose write fails, from 1
    Bytes line;
    std::vector<Stroke> strokes;
  } rows[] = {
      {"a key cut before its second byte",
       link::anjian_backspace_dll,
       2,
       {0x15, 0x2B, 0x15, 0x0E, 0x2B, 0x0E},
       {{"Backspace", 10}, {"Esc", 20}}},
      {"a key cut before its third byte",
       link::anjian_backspace_dll,
       3,
       {0x15, 0x2B, 0x15, 0x0E, 0x2B, 0x0E},
       {{"Backspace", 10}, {"Esc", 20}}},
      {"an arrow cut before its second byte",
       link::anjian_you_dll,
       2,
       {0x60, 0x1A, 0x60, 0x2B, 0x1A, 0x0E, 0x2B, 0x0E},
       {{"Right", 60}, {"Esc", 20}}},
      {"an arrow cut before its third byte",
       link::anjian_you_dll,
       3,
       {0x60, 0x1A, 0x60, 0x2B, 0x1A, 0x0E, 0x2B, 0x0E},
       {{"Right", 60}, {"Esc", 20}}},
      {"an arrow cut before its last byte",
       link::anjian_you_dll,
       5,
       {0x60, 0x1A, 0x60, 0x2B, 0x1A, 0x0E, 0x2B, 0x0E},
       {{"Right", 60}, {"Esc", 20}}},
      {"a key that failed at its first byte left nothing to finish",
       link::anjian_you_dll,
       1,
       {0x0E, 0x2B, 0x0E},
       {{"Esc", 20}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig;
    rig.open_ports();
    FakeWire& wire = rig.serial.wire(keypad_port);
    wire.bytes_before_one_failure = row.fails_at - 1;
    EXPECT_EQ(error_of([&] { row.primitive(rig.control.form1().keypad(), 10); }),
              ErrorKind::port_io);
    EXPECT_EQ(rig.call("tkw_init", {"1", "2"}), control::Value(std::int16_t{4}));
    rig.call("tkw_hao_return", {"20"});
    EXPECT_EQ(wire.written(), row.line);
    EXPECT_EQ(rig.keypad.strokes(), row.strokes);
  }
}

TEST_F(KeysTest, ATornFrameIsFinishedOnlyOnTheLineItWasTornOn) {
  FakeWire& first = rig.serial.wire(keypad_port);
  FakeWire& other = rig.serial.wire(3);
  first.bytes_before_one_failure = 1;
  EXPECT_EQ(error_of([&] { rig.call("tkw_hao_return", {"10"}); }), ErrorKind::port_io);

  rig.call("tkw_init", {"3", "2"});
  rig.call("tkw_hao_return", {"10"});
  EXPECT_EQ(other.written(), (Bytes{0x0E, 0x2B, 0x0E}));
  EXPECT_EQ(first.written(), (Bytes{0x0E}));

  rig.call("tkw_init", {"1", "2"});
  EXPECT_EQ(first.written(), (Bytes{0x0E, 0x2B, 0x0E}));
  EXPECT_EQ(other.written(), (Bytes{0x0E, 0x2B, 0x0E}));
}

// Two keypad devices, A and B, that the host reaches through port numbers it points at either
// (3 and 4 start at A), and the reader on port 2.
struct TwoKeypads {
  static constexpr std::int16_t a = 11;
  static constexpr std::int16_t b = 12;
  TwoKeypads() { rig.serial.routes = {{3, a}, {4, a}}; }

  void point(std::int16_t port, std::int16_t device) { rig.serial.routes[port] = device; }
  static control::Value call(control::UserControl1& control, std::string_view method,
                             std::vector<std::string> args) {
    return control.invoke(method, args);
  }
  void init(control::UserControl1& control, std::int16_t keys, std::int16_t reader = 2) {
    EXPECT_EQ(call(control, "tkw_init", {std::to_string(keys), std::to_string(reader)}),
              control::Value(std::int16_t{4}));
  }
  void init(std::int16_t keys, std::int16_t reader = 2) { init(rig.control, keys, reader); }
  // Opens `port` as the keypad and presses the method's key, whose write breaks off after the
  // key's first byte.
  void tear(control::UserControl1& control, std::int16_t port, const char* method) {
    init(control, port);
    rig.serial.wire(rig.serial.routes.at(port)).bytes_before_one_failure = 1;
    EXPECT_EQ(error_of([&] { call(control, method, {"10"}); }), ErrorKind::port_io);
  }
  void tear(std::int16_t port, const char* method) { tear(rig.control, port, method); }
  // A tears with the link that opens `port`, a link of its own that is then gone.
  void tear_and_go(std::int16_t port) {
    control::UserControl1 gone{
        link::Platform{rig.clock, rig.serial, rig.message_box, rig.torn_frames}};
    tear(gone, port, "tkw_hao_return");
  }
  // A's far side goes away for good and a new device comes up under A's id, reached as A was, as a
  // pseudo-terminal made later may get the number of one that closed.
  void replace_a() {
    a_goes_away();
    rig.serial.renew(a);
  }
  void a_goes_away() {
    old_a = &rig.serial.wire(a);
    old_a->hung_up = true;
  }
  int holds() { return rig.serial.wire(a).holds + rig.serial.wire(b).holds; }

  Rig rig;
  FakeWire* old_a = nullptr;
};

// A torn frame's rest belongs to the device that holds the frame's start: it is written when that
// device is next opened as the keypad, under any port number and by any link of the process, and
// never to another device. Esc is 0E 2B 0E, F1 is 02 2B 02.
TEST(TornFrame, ItsRestGoesToTheDeviceThatHoldsItsStart) {
  const struct {
    const char* name;
    void (*steps)(TwoKeypads&);
    Bytes a, b;
  } rows[] = {
      {"the port number pointed at another device",
       [](TwoKeypads& t) {
         t.tear(3, "tkw_hao_return");
         t.point(3, TwoKeypads::b);
         t.init(3);
         t.rig.call("tkw_hao_return", {"10"});
         t.point(3, TwoKeypads::a);
         t.init(3);
       },
       {0x0E, 0x2B, 0x0E},
       {0x0E, 0x2B, 0x0E}},
      {"frames torn on two devices",
       [](TwoKeypads& t) {
         t.tear(3, "tkw_hao_return");
         t.point(3, TwoKeypads::b);
         t.tear(3, "tkw_hao_ctzc_fushi");
         t.point(3, TwoKeypads::a);
         t.init(3);
         t.point(3, TwoKeypads::b);
         t.init(3);
       },
       {0x0E, 0x2B, 0x0E},
       {0x02, 0x2B, 0x02}},
      {"the link that tore it is gone",
       [](TwoKeypads& t) {
         t.tear_and_go(3);
         t.init(4);
       },
       {0x0E, 0x2B, 0x0E},
       {}},
      {"the same device under another port number",
       [](TwoKeypads& t) {
         t.tear(3, "tkw_hao_return");
         t.init(4);
       },
       {0x0E, 0x2B, 0x0E},
       {}},
      {"the device opened as the slip reader first",
       [](TwoKeypads& t) {
         t.tear(3, "tkw_hao_return");
         t.point(4, TwoKeypads::b);
         t.init(4, 3);
         t.init(3);
       },
       {0x0E, 0x2B, 0x0E},
       {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TwoKeypads t;
    row.steps(t);
    EXPECT_EQ(t.rig.serial.wire(TwoKeypads::a).written(), row.a);
    EXPECT_EQ(t.rig.serial.wire(TwoKeypads::b).written(), row.b);
    EXPECT_EQ(t.holds(), 0) << "every rest is written: no line stays held";
  }
}

// A rest is owed only while its line is the same line. Once the line hangs up (its emulator closed
// its pseudo-terminal, its adapter was unplugged) the rest is forgotten and the line let go of,
// even when a new device comes up under the old one's id; until then the line stays held, open as
// a port or not. Each case ends with port 4 opened on the new A, then on B.
TEST(TornFrame, ItIsForgottenOnceItsLineHangsUp) {
  const struct {
    const char* name;
    void (*steps)(TwoKeypads&);
    Bytes b;
  } rows[] = {
      {"A went away while its port was open",
       [](TwoKeypads& t) {
         t.tear(3, "tkw_hao_return");
         t.replace_a();
       },
       {}},
      {"the link let go of A, then A went away",
       [](TwoKeypads& t) {
         t.tear(3, "tkw_hao_return");
         t.point(3, TwoKeypads::b);
         t.init(3);
         EXPECT_FALSE(t.rig.serial.wire(TwoKeypads::a).open);
         EXPECT_EQ(t.rig.serial.wire(TwoKeypads::a).holds, 1) << "closed, and still owed";
         t.replace_a();
       },
       {}},
      {"the link that tore it is gone, then A went away",
       [](TwoKeypads& t) {
         t.tear_and_go(3);
         t.replace_a();
       },
       {}},
      {"A went away, and a tkw_init that could not open it let go of it",
       [](TwoKeypads& t) {
         t.tear(3, "tkw_hao_return");
         t.a_goes_away();
         EXPECT_EQ(t.rig.call("tkw_init", {"3", "2"}), control::Value(std::int16_t{2}));
         EXPECT_EQ(t.old_a->holds, 0);
         t.rig.serial.renew(TwoKeypads::a);
       },
       {}},
      {"A hung up in the middle of a key: nothing is owed or held",
       [](TwoKeypads& t) {
         t.init(3);
         FakeWire& a = t.rig.serial.wire(TwoKeypads::a);
         a.on_write = [&t](const Bytes&) { t.a_goes_away(); };
         EXPECT_EQ(error_of([&] { t.rig.call("tkw_hao_return", {"10"}); }), ErrorKind::port_io);
         EXPECT_EQ(a.holds, 0);
         t.rig.serial.renew(TwoKeypads::a);
       },
       {}},
      {"B, torn too, is still owed its rest",
       [](TwoKeypads& t) {
         t.tear(3, "tkw_hao_return");
         t.point(3, TwoKeypads::b);
         t.tear(3, "tkw_hao_ctzc_fushi");
         t.replace_a();
       },
       {0x02, 0x2B, 0x02}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TwoKeypads t;
    row.steps(t);
    t.init(4);
    t.rig.call("tkw_hao_return", {"10"});
    t.point(4, TwoKeypads::b);
    t.init(4);
    EXPECT_EQ(t.rig.serial.wire(TwoKeypads::a).written(), (Bytes{0x0E, 0x2B, 0x0E}))
        << "the new A receives its own key only";
    EXPECT_EQ(t.old_a->written(), (Bytes{0x0E}));
    EXPECT_EQ(t.rig.serial.wire(TwoKeypads::b).written(), row.b);
    EXPECT_EQ(t.old_a->holds + t.holds(), 0);
  }
}

TEST_F(KeysTest, ATornFrameThatCannotBeFinishedStaysOwedToItsLine) {
  FakeWire& wire = rig.serial.wire(keypad_port);
  wire.bytes_before_failure = 1;
  EXPECT_EQ(error_of([&] { rig.call("tkw_hao_return", {"10"}); }), ErrorKind::port_io);
  EXPECT_EQ(rig.call("tkw_init", {"1", "2"}), control::Value(std::int16_t{4}));
  EXPECT_EQ(error_of([&] { rig.call("tkw_hao_return", {"10"}); }), ErrorKind::port_io);
  EXPECT_EQ(wire.written(), (Bytes{0x0E}));
  EXPECT_EQ(wire.holds, 1);

  wire.bytes_before_failure.reset();
  rig.call("tkw_init", {"1", "2"});
  rig.call("tkw_hao_return", {"10"});
  EXPECT_EQ(wire.written(), (Bytes{0x0E, 0x2B, 0x0E, 0x0E, 0x2B, 0x0E}));
  EXPECT_EQ(rig.keypad.keys(), (std::vector<std::string>{"Esc", "Esc"}));
  EXPECT_EQ(wire.holds, 0);
}

// The rest of the frame is what the keypad needs; the hold only keeps the line's number. A line
// that cannot be held (no descriptor left) is still owed the rest, and the key fails with the
// write's own error.
TEST_F(KeysTest, ATornFrameWhoseLineCannotBeHeldIsStillFinished) {
  FakeWire& wire = rig.serial.wire(keypad_port);
  wire.bytes_before_one_failure = 2;
  wire.fail_holds = true;
  const std::optional<Error> error = error_thrown_by([&] { rig.call("tkw_hao_return", {"10"}); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind(), ErrorKind::port_io);
  EXPECT_STREQ(error->what(), "write failed");
  EXPECT_EQ(wire.holds, 0);

  EXPECT_EQ(rig.call("tkw_init", {"1", "2"}), control::Value(std::int16_t{4}));
  rig.call("tkw_hao_return", {"10"});
  EXPECT_EQ(wire.written(), (Bytes{0x0E, 0x2B, 0x0E, 0x0E, 0x2B, 0x0E}));
  EXPECT_EQ(rig.keypad.keys(), (std::vector<std::string>{"Esc", "Esc"}));
}

TEST_F(KeysTest, AWriteFailingBetweenFramesLeavesThePortWorking) {
  FakeWire& wire = rig.serial.wire(keypad_port);
  wire.bytes_before_one_failure = 3;
  EXPECT_EQ(error_of([&] { link::anjian_dll(keypad(), "12", 10); }), ErrorKind::port_io);
  link::anjian_dll(keypad(), "3", 10);
  EXPECT_EQ(rig.keypad.keys(), (std::vector<std::string>{"1", "3"}));
}

TEST(KeyFrameDecoder, FlagsFramesThatDoNotFollowTheProtocol) {
  const struct {
    std::vector<std::uint8_t> bytes;
    bool malformed;
  } rows[] = {
      {{0x16, 0x2B, 0x16}, false},
      {{0x16, 0x2B, 0x17}, true},
      {{0x16, 0x16}, true},
      {{0x30}, true},
      {{0x60, 0x1A, 0x60, 0x2B, 0x1A}, false},
      {{0x60, 0x16}, true},
      {{0x60, 0x1A, 0x60, 0x2B, 0x18}, true},
  };
  for (const auto& row : rows) {
    link::KeyFrameDecoder decoder;
    bool malformed = false;
    for (std::uint8_t b : row.bytes) {
      if (auto d = decoder.push(b)) malformed = malformed || d->malformed;
    }
    EXPECT_EQ(malformed, row.malformed);
  }
}

}  // namespace
}  // namespace tkw::testing
