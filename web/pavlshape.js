// pavlshape in JavaScript: the engine and its companion catalogue compiled to
// WebAssembly, bit for bit the same results as the native library. Every call
// goes through the checked host session of the companion library, so a
// mistake gets the message the `pavlshape` tool gives, as a thrown Error.
//
//   import createPavlshape from "pavlshape";
//   const ps = await createPavlshape();
//   const s = ps.create("arrow-right");
//   s.initialize([0, 0, 240, 160]);
//   s.drag(0, [160, 140]);
//   s.svgPath();   // "M0 40 L160 40 ..."
//   s.delete();    // frees the C++ object
import createPavlshapeModule from "./dist/pavlshape-module.mjs";
import { diagramClass } from "./diagram.js";

const DELETED = "this shape was deleted; create another one";
const ascii = new TextDecoder();
// A shape dropped without delete() is freed once collected; delete() is
// still the way to free it at a known time.
const unfreed = new FinalizationRegistry((native) => native.delete());

// Checks an [x, y] or [left, top, right, bottom] (any array-like) without
// copying it: this runs at every step of a drag.
function numbers(value, count, what) {
  if (value == null || value.length !== count) {
    throw new Error(`${what}: expected ${count === 2 ? "[x, y]" : "[left, top, right, bottom]"}`);
  }
  for (let i = 0; i < count; ++i) {
    if (typeof value[i] !== "number") throw new Error(`${what}: ${String(value[i])} is not a number`);
  }
  return value;
}

function copyOut(heap, at, n, into, type) {
  if (into === undefined || into.length < n) return heap.slice(at, at + n);
  if (!(into instanceof type)) throw new Error(`into: expected an ${type.name}`);
  into.set(heap.subarray(at, at + n));
  return into.subarray(0, n);
}

function number(value, what) {
  if (typeof value !== "number") throw new Error(`${what}: ${String(value)} is not a number`);
  return value;
}

/** One catalogue shape and the host calls made on it. */
export class Shape {
  #native;
  #module;
  #entry;

  /** @internal Made by Pavlshape.create. */
  constructor(native, module, entry) {
    this.#native = native;
    this.#module = module;
    this.#entry = entry;
    unfreed.register(this, native, this);
  }

  #live() {
    if (this.#native === null) throw new Error(DELETED);
    return this.#native;
  }

  #check(result) {
    if (result === this.#module.FAILED) throw new Error(this.#module.takeError());
    return result;
  }

  // Reads return "" or undefined only on failure, or for an empty result.
  #read(result) {
    if (result === undefined || result === "") {
      const message = this.#module.takeError();
      if (message) throw new Error(message);
    }
    return result;
  }

  /** The catalogue entry: name, type, class, family, glyphs, ... */
  get entry() {
    return this.#entry;
  }
  get name() {
    return this.#entry.name;
  }
  get type() {
    return this.#entry.type;
  }
  get deleted() {
    return this.#native === null;
  }

  initialize(rect) {
    const r = numbers(rect, 4, "rect");
    return this.#check(this.#live().initialize(r[0], r[1], r[2], r[3])) === 1;
  }
  resize(rect) {
    const r = numbers(rect, 4, "rect");
    this.#check(this.#live().resize(r[0], r[1], r[2], r[3]));
  }
  render() {
    this.#check(this.#live().render());
  }
  finishSetters() {
    this.#check(this.#live().finishSetters());
  }
  drag(glyph, point) {
    const p = numbers(point, 2, "point");
    this.#check(this.#live().drag(number(glyph, "glyph"), p[0], p[1]));
  }
  set(letter, value) {
    if (typeof letter !== "string") throw new Error(`'${String(letter)}' is not an adjustment letter (W, X, Y or Z)`);
    this.#check(this.#live().set(letter, number(value, letter)));
  }
  setGlyphPercent(glyph, axis, value) {
    this.#check(
      this.#live().setGlyphPercent(number(glyph, "glyph"), number(axis, "axis"), number(value, "glyph percent")),
    );
  }
  hitGlyph(point) {
    const p = numbers(point, 2, "point");
    return this.#check(this.#live().hitGlyph(p[0], p[1]));
  }
  get pendingSetter() {
    return this.#live().pendingSetter();
  }
  get initialized() {
    return this.#live().initialized();
  }

  toJSON() {
    return JSON.parse(this.#read(this.#live().json()));
  }
  svgPath() {
    const native = this.#live();
    const at = native.svgPathAddress();
    if (at === 0) this.#read("");
    return ascii.decode(this.#module.HEAPU8.subarray(at, at + native.svgPathSize()));
  }
  /** Path data of `count` subpaths from `first` (for drawing runs of subpaths alike). */
  svgPathRange(first, count) {
    return this.#read(this.#live().svgPathRange(number(first, "first"), number(count, "count")));
  }
  straightPath() {
    return this.#read(this.#live().straightPath());
  }
  // Copies out of the module's heap. The address first: filling the buffer
  // may grow the heap, which replaces HEAP32 and HEAPU8. With `into` large
  // enough, the copy goes there and a view of it comes back: a drag loop then
  // allocates nothing (a new typed array costs about a microsecond in V8).
  nodes(into) {
    const native = this.#live();
    const at = native.nodesAddress() / 4;
    const n = 2 * this.#check(native.nodeCount());
    return copyOut(this.#module.HEAP32, at, n, into, Int32Array);
  }
  flags(into) {
    const native = this.#live();
    const at = native.flagsAddress();
    const n = this.#check(native.nodeCount());
    return copyOut(this.#module.HEAPU8, at, n, into, Uint8Array);
  }
  midpointsStart() {
    return this.#check(this.#live().midpointsStart());
  }
  curve() {
    return this.#live().curve();
  }
  subpaths() {
    return this.#read(this.#live().subpaths());
  }
  glyphs() {
    return this.#read(this.#live().glyphs());
  }
  container() {
    return this.#read(this.#live().container());
  }
  rect() {
    return this.#live().rect();
  }
  adjustments() {
    return this.#read(this.#live().adjustments());
  }

  // Host geometry of the shape as last rendered (one outline per render).
  bounds() {
    return this.#read(this.#live().bounds());
  }
  repaintBounds() {
    return this.#read(this.#live().repaintBounds());
  }
  contains(point) {
    const p = numbers(point, 2, "point");
    return this.#check(this.#live().contains(p[0], p[1])) === 1;
  }
  distanceTo(point) {
    const p = numbers(point, 2, "point");
    const d = this.#live().distanceTo(p[0], p[1]);
    if (d < 0) throw new Error(this.#module.takeError());
    return d;
  }
  sites() {
    return this.#read(this.#live().sites());
  }
  perimeterPoint(point) {
    const p = numbers(point, 2, "point");
    return this.#read(this.#live().perimeterPoint(p[0], p[1]));
  }

  /** Frees the C++ object. Safe to call twice; any other call afterwards throws. */
  delete() {
    if (this.#native === null) return;
    unfreed.unregister(this);
    this.#native.delete();
    this.#native = null;
  }

  toString() {
    if (this.#native === null) return `Shape ${this.name} (deleted)`;
    const r = this.rect();
    return `Shape ${this.name} rect=(${r.left}, ${r.top}, ${r.right}, ${r.bottom})`;
  }
}

/** The loaded module: the catalogue and the factory. */
export class Pavlshape {
  #module;
  #catalogText;
  #byName = new Map();

  /** @internal Made by createPavlshape. */
  constructor(module) {
    this.#module = module;
    this.Diagram = diagramClass(module);
    this.#catalogText = module.catalogJson();
    for (const entry of JSON.parse(this.#catalogText)) this.#byName.set(entry.name, entry);
  }

  /** The entries of `pavlshape list --json`, same fields; a fresh copy each call. */
  catalog() {
    return JSON.parse(this.#catalogText);
  }

  /** Size of the module's heap in bytes: it grows as needed and never shrinks. */
  memoryBytes() {
    return this.#module.HEAPU8.length;
  }

  /** A shape by catalogue name ("arrow-right"), type value (15) or its text ("15"). */
  create(shape, { straight = false, flipHonour = false } = {}) {
    const m = this.#module;
    let native;
    if (typeof shape === "number") {
      native = m.createByType(shape, !!straight, !!flipHonour);
    } else if (typeof shape === "string") {
      native = m.create(shape, !!straight, !!flipHonour);
    } else {
      throw new Error("shape: expected a catalogue name or a type value");
    }
    if (native === null) throw new Error(m.takeError());
    const entry = this.#byName.get(native.name());
    return new Shape(native, m, structuredClone(entry));
  }
}

/** Loads the module. `options` go to the emscripten module (e.g. `wasmBinary`). */
export default async function createPavlshape(options = {}) {
  return new Pavlshape(await createPavlshapeModule(options));
}
