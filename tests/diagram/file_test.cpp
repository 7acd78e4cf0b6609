// The file format: refusals that name the place and what was expected,
// canonical saving, and saves that never lose the old file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "pavlshape/diagram/diagram.h"

namespace {

using pavlshape::diagram::Diagram;
using pavlshape::diagram::DiagramError;
using pavlshape::diagram::SaveError;

// Both arguments are pasted in as raw JSON, so they must be complete arrays with their brackets.
// The head is valid, and a case built with this can fail only through its shapes or connectors.
std::string Doc(const std::string& shapes, const std::string& connectors = "[]") {
  return "{\"format\": \"pavlshape-diagram\", \"version\": 1, \"shapes\": " + shapes +
         ", \"connectors\": " + connectors + "}";
}
// The ids of kBox and kOval differ, so both fit in one document. Using kBox twice is how a
// repeated id is produced below.
const std::string kBox = R"({"id": "a", "shape": "rectangle", "rect": [0, 0, 100, 60]})";
const std::string kOval = R"({"id": "b", "shape": "flow-connector", "rect": [200, 0, 300, 60]})";

// One refused input with the exact message it must give, which is compared in full and not
// searched for a part.
struct Bad {
  std::string text;
  std::string message;  // the whole one-line message
};

// Messages about a field begin with a JSON pointer to it, with array indexes counted from 0:
// "/shapes/1/rect" is the rectangle of the second shape. Text that does not parse has no such
// place and gives a line and column instead.
TEST(File, MalformedDocumentsAreRefusedWithThePlaceAndWhatWasExpected) {
  // The expected columns depend on the exact length of the inputs. The unfinished document that
  // ends in "shapes": [ is 57 characters long, so the end of input is met at column 58. Changing
  // such a text means counting again.
  const Bad cases[] = {
      {"",
       "not a JSON document: parse error at line 1, column 1: syntax error while parsing value - unexpected end of "
       "input; expected '[', '{', or a literal"},
      {"{\"format\": \"pavlshape-diagram\", \"version\": 1, \"shapes\": [",
       "not a JSON document: parse error at line 1, column 58: syntax error while parsing value - unexpected end of "
       "input; expected '[', '{', or a literal"},
      {Doc(R"([{"id": "a", "shape": "rectangle", "rect": [0, 0, 1e400, 10]}])"),
       "not a JSON document: number overflow parsing '1e400'"},
      {"[1, 2]", "expected a JSON object with \"format\": \"pavlshape-diagram\""},
      {R"({"format": "drawing", "version": 1, "shapes": []})", "/format: expected \"pavlshape-diagram\""},
      {R"({"format": "pavlshape-diagram", "shapes": []})", "/version: expected the integer 1"},
      {R"({"format": "pavlshape-diagram", "version": 2, "shapes": []})",
       "/version: expected version 1; this file is of a newer version (2)"},
      {R"({"format": "pavlshape-diagram", "version": 1})", "/shapes: missing; expected an array of shapes"},
      {R"({"format": "pavlshape-diagram", "version": 1, "shapes": [], "extra": 1})",
       "/extra: unknown field; expected one of format, version, shapes, connectors"},
      {Doc(R"([{"shape": "rectangle", "rect": [0, 0, 10, 10]}])"), "/shapes/0/id: missing; expected a text id"},
      {Doc("[" + kBox + R"(, {"id": "c", "shape": "rectangle", "rect": [0, 0, 10]}])"),
       "/shapes/1/rect: expected [left, top, right, bottom], 4 integers"},
      {Doc(R"([{"id": "a", "shape": "rectangle", "rect": [0, 0, 10.5, 10]}])"),
       "/shapes/0/rect/2: expected an integer coordinate"},
      {Doc(R"([{"id": "a", "shape": "rectangle", "rect": [0, 0, 100000000, 10]}])"),
       "/shapes/0/rect/2: every coordinate must lie within -67108864..67108864"},
      {Doc(R"([{"id": "a", "shape": "rectangle", "rect": [0, 0, 1, 10]}])"),
       "/shapes/0/rect: 0,0,1,10: Initialize refused the rectangle (width and height must be at least 2)"},
      {Doc(R"([{"id": "a", "shape": "rectangel", "rect": [0, 0, 10, 10]}])"),
       "/shapes/0/shape: unknown shape 'rectangel'; closest names: rectangle, octagon, pentagon"},
      {Doc("[" + kBox + ", " + kBox + "]"), "/shapes/1/id: expected an id used once; 'a' is used before"},
      {Doc(R"([{"id": "a", "shape": "rectangle", "rect": [0, 0, 10, 10], "rotation": "45"}])"),
       "/shapes/0/rotation: expected a number of degrees"},
      {Doc(R"([{"id": "a", "shape": "rectangle", "rect": [0, 0, 10, 10], "rotation": 400}])"),
       "/shapes/0/rotation: expected a number of degrees within -360..360"},
      {Doc(R"([{"id": "a", "shape": "arrow-right", "rect": [0, 0, 10, 10], "adjustments": {"W": 0.5}}])"),
       "/shapes/0/adjustments/W: arrow-right has no W adjustment"},
      {Doc(R"([{"id": "a", "shape": "arrow-right", "rect": [0, 0, 10, 10], "adjustments": {"X": 1e39}}])"),
       "/shapes/0/adjustments/X: expected a finite single-precision number"},
      {Doc(R"([{"id": "a", "shape": "rectangle", "rect": [0, 0, 10, 10], "label": "hi"}])"),
       "/shapes/0/label: expected a label object"},
      {Doc(R"([{"id": "a", "shape": "rectangle", "rect": [0, 0, 10, 10], "style": {"fill": "red\" onload=\""}}])"),
       "/shapes/0/style/fill: expected a colour (#rgb, #rrggbb, a lower-case name or none), not 'red\" onload=\"'"},
      {Doc(R"([{"id": "a", "shape": "rectangle", "rect": [0, 0, 10, 10]},
               {"id": "b", "shape": "rectangle", "rect": [0, 0, 10, 10], "label": {"text": "x", "text": "y"}}])"),
       "/shapes/1/label/text: a repeated field; each field may appear once"},
      // The first repeat in reading order is named, at any depth; a syntax
      // error anywhere wins over a repeat.
      {R"({"format": "pavlshape-diagram", "version": 1, "shapes": [], "version": 1})",
       "/version: a repeated field; each field may appear once"},
      {Doc("[" + kBox + "]", R"([{"id": "c", "from": {"point": [0, 0], "point": [1, 1]}, "to": {"point": [5, 5]},
                                 "to": {"point": [6, 6]}}])"),
       "/connectors/0/from/point: a repeated field; each field may appear once"},
      {Doc(R"([{"id": "a", "shape": "rectangle", "rect": [0, 0, 10, 10], "style": {"fill": "red", "fill": "red"}}])"),
       "/shapes/0/style/fill: a repeated field; each field may appear once"},
      {R"({"format": "pavlshape-diagram", "format": "pavlshape-diagram", "shapes": [)",
       "not a JSON document: parse error at line 1, column 75: syntax error while parsing value - unexpected end of "
       "input; expected '[', '{', or a literal"},
      // Keys are escaped in the pointer and the message stays on one line.
      {R"({"format": "pavlshape-diagram", "version": 1, "shapes": [], "a/b~c\nd": 1})",
       "/a~1b~0c\\nd: unknown field; expected one of format, version, shapes, connectors"},
      {Doc("[" + kBox + "]", R"([{"id": "c", "from": {"shape": "z", "site": "top"}, "to": {"point": [5, 5]}}])"),
       "/connectors/0/from/shape: expected the id of a shape; none is 'z'"},
      {Doc("[" + kBox + "]", R"([{"id": "c", "from": {"shape": "a", "site": "tip"}, "to": {"point": [5, 5]}}])"),
       "/connectors/0/from/site: expected a site of rectangle (top, right, bottom, left or perimeter), not 'tip'"},
      {Doc("[" + kBox + "]", R"([{"id": "a", "from": {"point": [0, 0]}, "to": {"point": [5, 5]}}])"),
       "/connectors/0/id: expected an id used once; 'a' is used before"},
      {Doc("[" + kBox + "]", R"([{"id": "c", "from": {"point": [0, 0]}, "to": {"point": [5, 5]}, "route": "curvy"}])"),
       "/connectors/0/route: expected a route kind: straight or orthogonal"},
      {Doc("[]", R"([{"id": "c", "from": {"point": [0]}, "to": {"point": [5, 5]}}])"),
       "/connectors/0/from/point: expected [x, y], 2 integers"},
  };
  // The checks inside are non-fatal, so one wrong message does not hide the cases after it.
  for (const Bad& c : cases) {
    try {
      (void)Diagram::FromJson(c.text);
      // Reached only when FromJson returns, since a refusal throws. Without this line an accepted
      // document would pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DiagramError& e) {
      // The expected side is a std::string, so this compares characters and not pointers. Other
      // exception types are not caught here and fail the test.
      EXPECT_EQ(e.what(), c.message) << c.text;
    }
  }
}

// The input is laid out by hand and cannot be compared with the output directly. The test checks
// instead that the saved text is stable and that chosen fields survive in it.
TEST(File, SavingIsCanonicalAndKeepsEveryField) {
  const std::string text = Doc(
      R"([{"id": "a", "shape": "arrow-right", "rect": [0, 0, 100, 60], "rotation": 30, "straight": true,
           "adjustments": {"X": 0.25}, "label": {"text": "x \"quoted\"\n"},
           "style": {"fill": "#fff", "stroke": "none", "stroke_width": 2.5}},
          {"id": "b", "shape": "callout-rect", "rect": [200, 0, 300, 60], "flip_honour": true}])",
      R"([{"id": "c", "from": {"shape": "a", "site": "perimeter"}, "to": {"shape": "b", "site": "tip"},
           "route": "straight", "points": [], "style": {"start": "triangle", "end": "none"}}])");
  const Diagram d = Diagram::FromJson(text);
  const std::string saved = d.ToJson();
  // Loading the saved text and saving it again must change no byte, so the first save is already
  // in the final form.
  EXPECT_EQ(Diagram::FromJson(saved).ToJson(), saved);
  // The input says 30 and the output 30.0: an angle is written as a floating-point number even
  // when it is whole.
  EXPECT_NE(saved.find("\"rotation\": 30.0"), std::string::npos);
  EXPECT_NE(saved.find("\"X\": 0.25"), std::string::npos);
  EXPECT_NE(saved.find(R"("label": {"text": "x \"quoted\"\n"})"), std::string::npos);
  EXPECT_NE(saved.find(R"("start": "triangle", "end": "none"})"), std::string::npos) << saved;
  // The file lists no points for this connector, yet it has two after loading, so they are worked
  // out from its ends and not taken from the empty list.
  EXPECT_EQ(d.connector("c").points.size(), 2u);
}

// Binary mode keeps the bytes comparable with ToJson. A path that cannot be opened gives an empty
// string and no error. On a pipe this returns only when the writer closes its end, which the pipe
// test relies on.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets a new folder of its own, so the tests can run side by side and count what is in
// it.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/diagram_save_XXXXXX";
    // A fatal failure in SetUp keeps the test body from running, so no test works with an empty
    // dir_.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  // Write permission comes back first, because rm cannot delete entries from a folder that is
  // read-only. A test that returns early from a failed ASSERT can leave it so.
  void TearDown() override { (void)std::system(("chmod -R u+w " + dir_ + " && rm -rf " + dir_).c_str()); }
  std::string dir_;
};

TEST_F(SaveTest, SavesAndReopensExactly) {
  Diagram d = Diagram::FromJson(Doc("[" + kBox + ", " + kOval + "]"));
  const std::string path = dir_ + "/doc.json";
  d.Save(path);
  // The file must hold exactly the text of ToJson, with nothing added before or after it.
  EXPECT_EQ(ReadAll(path), d.ToJson());
  EXPECT_EQ(Diagram::Load(path).ToJson(), d.ToJson());
}

TEST_F(SaveTest, SavingThroughALinkReplacesTheFileItNames) {
  const std::string target = dir_ + "/target.json", link = dir_ + "/link.json";
  Diagram::FromJson(Doc("[]")).Save(target);
  // The link's text is relative and is resolved from the folder of the link, not from the working
  // directory. A save that took it as it stands would write somewhere else.
  ASSERT_EQ(symlink("target.json", link.c_str()), 0);
  Diagram d = Diagram::FromJson(Doc("[" + kBox + "]"));
  d.Save(link);
  struct stat st {};
  // lstat looks at the link itself. stat would follow it and report a regular file even if the
  // link were intact.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadAll(target), d.ToJson());
}

TEST_F(SaveTest, AFailedSaveLeavesTheOldFileIntactAndSaysWhy) {
  const std::string path = dir_ + "/doc.json";
  Diagram old = Diagram::FromJson(Doc("[" + kBox + "]"));
  old.Save(path);
  const std::string before = ReadAll(path);
  // The second document differs from the first, so a save that went through, wholly or in part,
  // would show in the bytes.
  Diagram bigger = Diagram::FromJson(Doc("[" + kBox + ", " + kOval + "]"));
  // A folder without write permission (root writes anyway: then skip this part).
  ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
  // This asks the kernel and does not read the mode bits: root passes the check even at mode 0500,
  // and the block is then skipped.
  if (access(dir_.c_str(), W_OK) != 0) {
    try {
      bigger.Save(path);
      ADD_FAILURE() << "saved into a read-only folder";
    } catch (const SaveError& e) {
      // The message must name both the path as the caller gave it and the folder that refused the
      // new file. Only this part is searched for, so whatever else the message holds does not
      // matter.
      EXPECT_NE(std::string(e.what()).find("cannot save " + path + ": cannot create a file in " + dir_),
                std::string::npos)
          << e.what();
    }
    // Mode 0500 still allows reading and entering the folder, so the old file can be read here.
    EXPECT_EQ(ReadAll(path), before);
  }
  ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);
}

// A full disk: a small tmpfs when this runs as root, where mounting is allowed.
TEST_F(SaveTest, AFullDiskLeavesTheOldFileIntact) {
  const std::string mnt = dir_ + "/small";
  ASSERT_EQ(mkdir(mnt.c_str(), 0700), 0);
  // The user is tested first, so an ordinary user never tries to mount anything. A mount that
  // fails for root leads to the same skip.
  if (geteuid() != 0 || std::system(("mount -t tmpfs -o size=64k tmpfs " + mnt + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here";
  }
  const std::string path = mnt + "/doc.json";
  Diagram small = Diagram::FromJson(Doc("[" + kBox + "]"));
  // The first save must fit into the 64k, so that there is an old file to lose.
  small.Save(path);
  const std::string before = ReadAll(path);
  // A document far larger than the disk.
  Diagram big;
  // The labels alone come to 1500 * 40 = 60000 bytes. With at least 7 bytes of id and 9 of shape
  // name each, the total passes 84000, more than the 65536 of the disk.
  for (int i = 0; i < 1500; ++i) {
    pavlshape::diagram::ShapeState s;
    s.id = "shape-" + std::to_string(i);
    s.shape = "rectangle";
    s.rect = CRect(i, 0, i + 50, 50);
    s.label.text = std::string(40, 'x');
    big.AddShape(s);
  }
  try {
    big.Save(path);
    ADD_FAILURE() << "saved more than the disk holds";
  } catch (const SaveError& e) {
    EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
  }
  // With the disk full, the old bytes survive only if the save never truncated or overwrote the
  // file in place.
  EXPECT_EQ(ReadAll(path), before);
  (void)std::system(("umount " + mnt).c_str());
}

// A file size limit stops the write part-way, as a full disk does, on any
// machine and for any user.
TEST_F(SaveTest, AWriteStoppedPartWayLeavesTheOldFileIntact) {
  const std::string path = dir_ + "/doc.json";
  Diagram::FromJson(Doc("[" + kBox + "]")).Save(path);
  const std::string before = ReadAll(path);
  Diagram big;
  for (int i = 0; i < 200; ++i) {
    pavlshape::diagram::ShapeState s;
    s.id = "shape-" + std::to_string(i);
    s.shape = "rectangle";
    s.rect = CRect(i, 0, i + 50, 50);
    s.label.text = std::string(40, 'x');
    big.AddShape(s);
  }
  // The limit set below is twice the old file, so a document over three times its size must run
  // into it. Otherwise the save would succeed and the test would show nothing, hence the ASSERT.
  ASSERT_GT(big.ToJson().size(), 3 * before.size());
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  // For an old file of 300 bytes the limit is 600 and the new document has at least 901, so
  // writing starts well and then stops. Only the soft limit is lowered: the hard one stays, which
  // lets an ordinary user raise it again.
  small.rlim_cur = static_cast<rlim_t>(before.size() * 2);
  // By default SIGXFSZ ends the process. When it is ignored, the write fails with an error that
  // Save can report.
  void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  // The limit holds for every file the process writes, so it is in force only around the save.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  // The message is kept and checked once the limit is lifted. A save that wrongly succeeds leaves
  // it empty, and the search below then fails.
  try {
    big.Save(path);
  } catch (const SaveError& e) {
    message = e.what();
  }
  // Limit and handler are restored before any check, so a failing check cannot leave them in place
  // for later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_NE(message.find("cannot save " + path + ": cannot write: File too large"), std::string::npos) << message;
  EXPECT_EQ(ReadAll(path), before);
  // No temporary file is left beside it.
  int entries = 0;
  // Counts every name other than doc.json, so the expected result is 0 and not 1.
  for (const auto& e : std::filesystem::directory_iterator(dir_)) entries += e.path().filename() == "doc.json" ? 0 : 1;
  EXPECT_EQ(entries, 0);
}

// A pipe (or a device) is written into, never replaced by a file; a folder
// is refused.
TEST_F(SaveTest, PipesAreWrittenIntoAndFoldersRefused) {
  Diagram d = Diagram::FromJson(Doc("[" + kBox + "]"));
  const std::string fifo = dir_ + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // The reader has to run in its own thread and start before the save: opening a pipe for writing
  // waits until someone opens it for reading, and the other way round.
  std::thread reader([&] { received = ReadAll(fifo); });
  d.Save(fifo);
  // Besides waiting for the last bytes, the join orders the two threads, so received may be read
  // afterwards.
  reader.join();
  EXPECT_EQ(received, d.ToJson());
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  // A save that wrote a temporary file and renamed it over the name would leave a regular file
  // here.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  try {
    d.Save(dir_);
    ADD_FAILURE() << "saved over a folder";
  } catch (const SaveError& e) {
    EXPECT_NE(std::string(e.what()).find("it is a folder"), std::string::npos) << e.what();
  }
}

}  // namespace
