// pavlshape in JavaScript: the engine and its companion catalogue compiled to
// WebAssembly, bit for bit the same results as the native library. Every call
// goes through the checked host session of the companion library, so a
// mistake gets the message the `pavlshape` tool gives, as a thrown
// ShapeError whose `kind` names the mistake as every front end does; a
// value of the wrong JavaScript type is a TypeError.
//
// Every read (arrays, JSON, geometry, hitGlyph) first finishes pending
// setters as the tool does. hitGlyph finds a handle where it is drawn; call
// endDrag() when a drag gesture ends. toJSON().calls keeps at most
// callLimit calls (1000 unless set), so a long drag holds constant memory.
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
// A shape dropped without delete() is freed once the JavaScript collector
// finds it, which it does under JavaScript heap pressure only, not under the
// module's: call delete() to free a shape at a known time. `undeleted`
// counts the shapes neither deleted nor collected.
let undeleted = 0;
const unfreed = new FinalizationRegistry((native) => {
  --undeleted;
  try {
    native.delete();
  } catch {
    // Nothing may throw inside the collector.
  }
});
// Only Pavlshape.create makes shapes.
const MAKE = Symbol("pavlshape.make");

/** Bad input to a shape; `kind` names the mistake ("not-a-number", "out-of-range", ...). */
export class ShapeError extends Error {
  constructor(message, kind) {
    super(message);
    this.name = "ShapeError";
    this.kind = kind;
  }
}

function failure(module) {
  const message = module.takeError();
  const kind = module.takeErrorKind();
  return new ShapeError(message, kind || "invalid");
}

// Checks an [x, y] or [left, top, right, bottom] (any array-like) without
// copying it: this runs at every step of a drag.
function numbers(value, count, what) {
  if (value == null || value.length !== count) {
    throw new TypeError(`${what}: expected ${count === 2 ? "[x, y]" : "[left, top, right, bottom]"}`);
  }
  for (let i = 0; i < count; ++i) {
    if (typeof value[i] !== "number") throw new TypeError(`${what}: ${String(value[i])} is not a number`);
  }
  return value;
}

function copyOut(heap, at, n, into, type) {
  if (into != null && !(into instanceof type)) throw new TypeError(`into: expected an ${type.name}`);
  if (into == null || into.length < n) return heap.slice(at, at + n);
  into.set(heap.subarray(at, at + n));
  return into.subarray(0, n);
}

function number(value, what) {
  if (typeof value !== "number") throw new TypeError(`${what}: ${String(value)} is not a number`);
  return value;
}

/** One catalogue shape and the host calls made on it. */
export class Shape {
  #native;
  #module;
  #entry;
  #refusal = null;

  /** @internal Made by Pavlshape.create. */
  constructor(make, native, module, entry) {
    if (make !== MAKE) throw new TypeError("shapes are made by create(), not new Shape()");
    this.#native = native;
    this.#module = module;
    this.#entry = entry;
    ++undeleted;
    unfreed.register(this, native, this);
  }

  #live() {
    if (this.#native === null) throw new Error(DELETED);
    return this.#native;
  }

  #check(result) {
    if (result === this.#module.FAILED) throw failure(this.#module);
    return result;
  }

  // Reads return "" or undefined only on failure, or for an empty result.
  #read(result) {
    if (result === undefined || result === "") {
      const error = failure(this.#module);
      if (error.message) throw error;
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

  /** true, or false when the engine refuses the rectangle; `refusal` then says why. */
  initialize(rect) {
    const r = numbers(rect, 4, "rect");
    const done = this.#check(this.#live().initialize(r[0], r[1], r[2], r[3])) === 1;
    this.#refusal = done ? null : failure(this.#module);
    return done;
  }
  /** The ShapeError (kind "refused-rect") of the last initialize that returned false, or null. */
  get refusal() {
    return this.#refusal;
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
  /** Ends a drag gesture: the engine's own hit squares follow the handles; no output changes. */
  endDrag() {
    this.#check(this.#live().endDrag());
  }
  set(letter, value) {
    if (typeof letter !== "string") throw new TypeError(`letter: ${String(letter)} is not a string`);
    this.#check(this.#live().set(letter, number(value, "percent")));
  }
  setGlyphPercent(glyph, axis, value) {
    this.#check(this.#live().setGlyphPercent(number(glyph, "glyph"), number(axis, "axis"), number(value, "percent")));
  }
  /** The most calls toJSON().calls keeps (default 1000; 0 keeps none). */
  get callLimit() {
    return this.#live().callLimit();
  }
  set callLimit(limit) {
    this.#live().setCallLimit(number(limit, "callLimit"));
  }
  /** Calls made past callLimit, not listed in toJSON().calls. */
  get callsOmitted() {
    return this.#live().callsOmitted();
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
    if (d < 0) throw failure(this.#module);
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
    --undeleted;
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

  /** Size of the module's heap in bytes: it grows as needed and never shrinks,
   *  also after a call failed for want of memory ("no-memory"); the failed call
   *  changed nothing the shape reports, and the module goes on working. */
  memoryBytes() {
    return this.#module.HEAPU8.length;
  }

  /** Shapes made and neither deleted nor yet collected. */
  undeletedShapes() {
    return undeleted;
  }

  /** A shape by catalogue name ("arrow-right"), type value (15) or its text ("15"). */
  create(shape, options = {}) {
    if (options === null || typeof options !== "object") {
      throw new TypeError("options: expected an object such as { straight: true }");
    }
    const { straight = false, flipHonour = false } = options;
    if (typeof straight !== "boolean") throw new TypeError(`straight: ${String(straight)} is not a boolean`);
    if (typeof flipHonour !== "boolean") throw new TypeError(`flipHonour: ${String(flipHonour)} is not a boolean`);
    const m = this.#module;
    let native;
    if (typeof shape === "number") {
      native = m.createByType(shape, !!straight, !!flipHonour);
    } else if (typeof shape === "string") {
      native = m.create(shape, !!straight, !!flipHonour);
    } else {
      throw new TypeError("shape: expected a catalogue name or a type value");
    }
    if (native === null) throw failure(m);
    const entry = this.#byName.get(native.name());
    return new Shape(MAKE, native, m, structuredClone(entry));
  }
}

/** Loads the module. `options` go to the emscripten module (e.g. `wasmBinary`). */
export default async function createPavlshape(options = {}) {
  return new Pavlshape(await createPavlshapeModule(options));
}
