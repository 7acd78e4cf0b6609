// Edit sequences against undo: the bytes pick shapes, connectors and edits.
// Undoing every edit gives the first document back byte for byte, redoing
// them gives the last, and the last saves and reloads to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/diagram/diagram.h"

namespace {

using namespace pavlshape;
using diagram::Diagram;

// Reads the fuzz input from front to back. Past the end every read gives 0, so a short input still
// makes a complete run and callers need no length checks.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
  // One byte after the other: the operands of | are not sequenced.
  std::int32_t i16() {
    const std::uint32_t lo = u8();
    const std::uint32_t hi = u8();
    // Low byte first, then read as signed: the bytes FE FF give 65534, which becomes -2.
    return static_cast<std::int16_t>(lo | (hi << 8));
  }
  std::int32_t i32() {
    // The cast to 16 bits stops sign extension. A low half of -1 would otherwise fill the high
    // half with ones and hide it.
    const std::uint32_t lo = static_cast<std::uint16_t>(i16());
    const std::uint32_t hi = static_cast<std::uint16_t>(i16());
    return static_cast<std::int32_t>(lo | (hi << 16));
  }
  // First bytes below 200 give plain values in steps of 0.01: 0 is -0.5, 50 is 0 and 199 is 1.49.
  // The other 56 take the next four bytes as raw bits, which brings in NaN, infinities and huge
  // numbers.
  float f32() {
    const std::uint8_t k = u8();
    if (k < 200) return static_cast<float>(k) / 100.0f - 0.5f;
    const std::uint32_t bits = static_cast<std::uint32_t>(i32());
    float f;
    static_assert(sizeof f == sizeof bits);
    __builtin_memcpy(&f, &bits, sizeof f);
    return f;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Aborting is what makes the fuzzer record the input as a failure.
[[noreturn]] void Fail(const char* what, const std::string& a, const std::string& b) {
  std::fprintf(stderr, "%s\n--- expected\n%s--- got\n%s", what, a.c_str(), b.c_str());
  std::abort();
}

// Not every shape has every site (a rectangle has no tip), so some connectors and edits are meant
// to be refused.
const char* const kSites[] = {"top", "right", "bottom", "left", "tip", "perimeter"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  const std::vector<catalog::Entry>& all = catalog::Catalog();
  Diagram d;
  const int shapes = 1 + in.u8() % 4;
  std::vector<std::string> ids;
  for (int i = 0; i < shapes; ++i) {
    diagram::ShapeState s;
    s.id = "s" + std::to_string(i);
    s.shape = all[in.u8() % all.size()].name;
    const std::int32_t x = in.i16(), y = in.i16();
    // Sides run from 20 to 530 units, so the starting rectangles are never inverted or too small.
    s.rect = CRect(x, y, x + 20 + in.u8() * 2, y + 20 + in.u8() * 2);
    s.rotation = (in.u8() % 8) * 45.0 - 180;
    s.straight = in.u8() % 2 == 1;
    try {
      d.AddShape(s);
      // Recorded only after AddShape returned, so ids names no shape that was refused.
      ids.push_back(s.id);
    } catch (const catalog::Error&) {
    }
  }
  // With no shape accepted, the choices below would take a remainder by zero.
  if (ids.empty()) return 0;
  for (int i = 0; i < 2; ++i) {
    diagram::ConnectorState c;
    c.id = "c" + std::to_string(i);
    c.from = diagram::End::Glued(ids[in.u8() % ids.size()], kSites[in.u8() % 6]);
    c.to = in.u8() % 2 ? diagram::End::At(CPoint(in.i16(), in.i16()))
                       : diagram::End::Glued(ids[in.u8() % ids.size()], kSites[in.u8() % 6]);
    try {
      d.AddConnector(c);
    } catch (const catalog::Error&) {
    }
  }
  const std::string first = d.ToJson();
  // Adding the shapes and connectors fills the undo history too. Edits are counted from here, so
  // undoing them stops at the first document and not at an empty one.
  const std::size_t base_depth = d.undo_depth();
  std::size_t edits = 0;
  for (int step = 0; step < 24 && !in.empty(); ++step) {
    const std::string id = ids[in.u8() % ids.size()];
    const std::uint8_t op = in.u8() % 11;
    try {
      // An earlier step may have removed the shape. Operation 10 still goes ahead, so gluing an
      // end to a removed shape is tried as well.
      if (!d.has_shape(id) && op != 10) continue;
      switch (op) {
        case 0:
          d.Move({id}, in.i16(), in.i16());
          break;
        case 1: {
          const std::int32_t x = in.i16(), y = in.i16();
          // The rectangle may come out inverted, and the angle runs from -360 to 405, past the 360
          // degrees a file accepts. The reload at the end checks what the edit let through.
          d.Place(id, CRect(x, y, x + in.i16(), y + in.i16()), in.u8() * 3.0 - 360);
          break;
        }
        case 2:
          d.Rotate(ids, in.u8() * 7.5, in.i16(), in.i16());
          break;
        case 3:
          d.Resize(ids, CRect(-100, -100, 100, 100), CRect(in.i16(), in.i16(), in.i16(), in.i16()));
          break;
        case 4: {
          const int glyph = in.u8() % 4;
          d.DragHandle(id, glyph, CPoint(in.i16(), in.i16()));
          break;
        }
        case 5:
          d.SetAdjustment(id, "WXYZ"[in.u8() % 4], in.f32());
          break;
        case 6:
          d.SetGlyphPercent(id, in.u8() % 4, in.u8() % 2, in.f32());
          break;
        case 7:
          d.SetLabel(id, diagram::Label{std::string(in.u8() % 8, 'a')});
          break;
        case 8:
          d.Reorder(id, in.u8() % 4);
          break;
        case 9:
          d.Remove({id});
          break;
        case 10:
          if (d.has_connector("c0")) d.SetEnd("c0", in.u8() % 2, diagram::End::Glued(id, kSites[in.u8() % 6]));
          break;
      }
    } catch (const catalog::Error&) {
    }
    // Taken from the history and not counted per step, since a refused edit adds nothing to undo.
    edits = d.undo_depth() - base_depth;
  }
  const std::string last = d.ToJson();
  for (std::size_t i = 0; i < edits; ++i) d.Undo();
  if (d.ToJson() != first) Fail("undoing every edit does not restore the first document", first, d.ToJson());
  for (std::size_t i = 0; i < edits; ++i) d.Redo();
  if (d.ToJson() != last) Fail("redoing every edit does not give the last document", last, d.ToJson());
  std::string reloaded;
  try {
    reloaded = Diagram::FromJson(last).ToJson();
  } catch (const catalog::Error& e) {
    Fail("the edited document is refused on load", last, e.what());
  }
  if (reloaded != last) Fail("the edited document reloads otherwise", last, reloaded);
  return 0;
}
