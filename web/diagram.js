// Diagrams in JavaScript: documents of catalogue shapes and connectors, their
// file format, edits with undo and spatial queries, on the module's C++
// library. Reached as `ps.Diagram` once the package is loaded:
//
//   const d = new ps.Diagram();
//   d.addShape({ id: "a", shape: "rectangle", rect: [0, 0, 200, 100] });
//   d.move(["a"], 10, 0);   // one undo step, however many ids
//   const text = d.toJSON(); // the canonical file text
//   d.delete();              // frees the C++ object
//
// A refused call throws an Error with the library's one-line message and a
// `kind` ("document" for a refused file text, which also carries `pointer`,
// the JSON pointer of the offending place). A call that throws changes
// nothing.

const DELETED = "this diagram was deleted; create another one";
const made = Symbol("native diagram");
const unfreed = new FinalizationRegistry((native) => native.delete());
const HIT_KINDS = ["none", "handle", "shape", "connector"];

function fail(message) {
  const e = new Error(message);
  e.kind = "invalid";
  return e;
}

function pair(value, what) {
  if (value == null || value.length !== 2 || typeof value[0] !== "number" || typeof value[1] !== "number") {
    throw fail(`${what}: expected [x, y]`);
  }
  return value;
}

function text(value, what) {
  if (typeof value !== "string") throw fail(`${what}: expected a text`);
  return value;
}

/** Builds the Diagram class on a loaded module (see pavlshape.js). */
export function diagramClass(module) {
  function check(result) {
    if (result instanceof Error) throw result;
    return result;
  }

  return class Diagram {
    #native;

    /** An empty diagram. */
    constructor(...args) {
      this.#native = args[0] === made ? args[1] : new module.Diagram();
      unfreed.register(this, this.#native, this);
    }

    /** A diagram from the text of a diagram file; throws (kind "document", with `pointer`) if it is refused. */
    static fromJSON(json) {
      const native = new module.Diagram();
      const refused = native.load(text(json, "text"));
      if (refused === undefined) return new Diagram(made, native);
      native.delete();
      throw refused;
    }

    #live() {
      if (this.#native === null) throw fail(DELETED);
      return this.#native;
    }

    /** The canonical file text: fromJSON then toJSON gives the same text. */
    toJSON() {
      return check(this.#live().toJson());
    }

    get deleted() {
      return this.#native === null;
    }
    get shapeCount() {
      return this.#live().shapeCount();
    }
    get connectorCount() {
      return this.#live().connectorCount();
    }
    hasShape(id) {
      return this.#live().hasShape(text(id, "id"));
    }
    hasConnector(id) {
      return this.#live().hasConnector(text(id, "id"));
    }

    // ---- Edits: each is one undo step.
    addShape(fields) {
      check(this.#live().addShape(fields ?? {}));
    }
    addConnector(fields) {
      check(this.#live().addConnector(fields ?? {}));
    }
    remove(ids) {
      check(this.#live().remove(ids));
    }
    reorder(id, index) {
      check(this.#live().reorder(text(id, "id"), index));
    }
    move(ids, dx, dy) {
      check(this.#live().move(ids, dx, dy));
    }
    resize(ids, fromRect, toRect) {
      check(this.#live().resize(ids, fromRect, toRect));
    }
    rotate(ids, degrees, cx, cy) {
      check(this.#live().rotate(ids, degrees, cx, cy));
    }
    place(id, rect, rotation = 0) {
      check(this.#live().place(text(id, "id"), rect, rotation));
    }
    dragHandle(id, glyph, point) {
      const p = pair(point, "point");
      check(this.#live().dragHandle(text(id, "id"), glyph, p[0], p[1]));
    }
    setAdjustment(id, letter, value) {
      check(this.#live().setAdjustment(text(id, "id"), text(letter, "letter"), value));
    }
    setGlyphPercent(id, glyph, axis, value) {
      check(this.#live().setGlyphPercent(text(id, "id"), glyph, axis, value));
    }
    setLabel(id, label) {
      check(this.#live().setLabel(text(id, "id"), label));
    }
    /** A shape's {fill, stroke, strokeWidth} or a connector's {stroke, strokeWidth, start, end, margin}; fields left out stay. */
    setStyle(id, style) {
      check(this.#live().setStyle(text(id, "id"), style ?? {}));
    }
    /** Glues ({shape, site}) or frees ({point}) end "from" or "to" of a connector. */
    setEnd(connectorId, which, end) {
      check(this.#live().setEnd(text(connectorId, "connectorId"), which, end));
    }
    /** Sets a connector's route kind, "straight" or "orthogonal". */
    setRoute(connectorId, kind) {
      check(this.#live().setRoute(text(connectorId, "connectorId"), kind));
    }
    undo() {
      return this.#live().undo();
    }
    redo() {
      return this.#live().redo();
    }
    canUndo() {
      return this.#live().canUndo();
    }
    canRedo() {
      return this.#live().canRedo();
    }
    /** Steps that undo can take back; the oldest is dropped past 200. */
    get undoDepth() {
      return this.#live().undoDepth();
    }

    // ---- Queries.
    /** The topmost thing under the point: {kind: "handle"|"shape"|"connector"|"none", id, glyph}. */
    hitTest(point, tolerance = 4) {
      const p = pair(point, "point");
      const hit = check(this.#live().hitTest(p[0], p[1], tolerance));
      const colon = hit.indexOf(":");
      const kind = HIT_KINDS[hit.charCodeAt(0) - 48];
      return { kind, id: kind === "none" ? null : hit.slice(colon + 1), glyph: Number(hit.slice(1, colon)) };
    }
    /** Ids of the shapes, then the connectors, inside or touching [l, t, r, b], each in z-order. */
    marquee(rect) {
      return check(this.#live().marquee(rect));
    }
    bounds() {
      return this.#live().bounds();
    }

    // ---- Reads: fresh plain values each call.
    shapeIds() {
      return this.#live().shapeIds();
    }
    connectorIds() {
      return this.#live().connectorIds();
    }
    shape(id) {
      return JSON.parse(check(this.#live().shape(text(id, "id"))));
    }
    connector(id) {
      return JSON.parse(check(this.#live().connector(text(id, "id"))));
    }
    /** "routed", or why an orthogonal connector got the fallback route: "no-route" or "work-cap". */
    routeStatus(id) {
      return check(this.#live().routeStatus(text(id, "id")));
    }
    /** The orthogonal connectors whose points the last edit, undo or load changed: what to redraw. */
    rerouted() {
      return this.#live().rerouted();
    }
    /** A shape's outline runs (SVG path data), handles, container, bounds and sites, in diagram coordinates. */
    geometry(id) {
      const g = JSON.parse(check(this.#live().geometry(text(id, "id"))));
      g.glyphs = Int32Array.from(g.glyphs);
      return g;
    }

    /** Frees the C++ object. Safe to call twice; any other call afterwards throws. */
    delete() {
      if (this.#native === null) return;
      unfreed.unregister(this);
      this.#native.delete();
      this.#native = null;
    }

    toString() {
      if (this.#native === null) return "Diagram (deleted)";
      return `Diagram of ${this.shapeCount} shapes and ${this.connectorCount} connectors`;
    }
  };
}
