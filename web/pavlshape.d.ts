// Type declarations of the pavlshape package (pavlshape.js).
export * from "./diagram.js";

/** Left, top, right, bottom: integers within +-67108864, as the host passes them (not normalised). */
export type Rect = readonly [number, number, number, number] | ArrayLike<number>;
/** x, y: integers within +-67108864. */
export type Point = readonly [number, number] | ArrayLike<number>;

export interface RectObject {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** One W, X, Y or Z adjustment. */
export interface Adjustment {
  value: number;
  min: number;
  max: number;
}

/** One entry of `pavlshape list --json`. */
export interface CatalogEntry {
  type: number;
  class: string;
  name: string;
  family: string;
  construct: "default" | "with-type";
  glyphs: number;
  curve: boolean;
  adjustments: Partial<Record<"W" | "X" | "Y" | "Z", Adjustment>>;
  glyph_adjustments: { glyph: number; axis: number; value: number; min: number; max: number }[];
  note?: string;
}

export interface Subpath {
  /** The converter's size (points; in curve mode 3 per anchor). */
  size: number;
  /** Index of its first node in nodes(). */
  firstNode: number;
  /** Nodes it occupies. */
  nodeCount: number;
  closed: boolean;
  attribute: 0 | 1;
}

export interface Glyph {
  x: number;
  y: number;
  /** Degrees of freedom: 0, 1 or 2 axes. */
  dof: number;
  axes: { percent: number; min: number; max: number }[];
}

/** The object `pavlshape render --format json` prints; docs/json.md describes every field. */
export interface ShapeJSON {
  name: string;
  class: string;
  type: number;
  family: string;
  calls: string[];
  /** Calls made past the call limit, present only when not zero. */
  calls_omitted?: number;
  straight: boolean;
  flip_honour: boolean;
  rect: RectObject;
  curve: boolean;
  adjustments: Partial<Record<"W" | "X" | "Y" | "Z", Adjustment>>;
  container: RectObject;
  subpaths: { size: number; first_node: number; node_count: number; closed: boolean; attribute: 0 | 1 }[];
  midpoints_start: number;
  nodes: {
    x: number;
    y: number;
    kind: "move" | "line" | "curve" | "control";
    continuity: "cusp" | "smooth";
    closed: boolean;
    attribute: 0 | 1;
    flags: number;
  }[];
  raw_points: [number, number][];
  glyphs: { x: number; y: number; hit: [number, number, number, number]; dof: number; axes: Glyph["axes"] }[];
  /** Host geometry; null for a shape without an outline. */
  bounds: RectObject | null;
  repaint_bounds: RectObject | null;
  sites: { name: string; x: number; y: number }[] | null;
}

/** What kind of mistake a ShapeError reports, as every front end names it. */
export type ErrorKind =
  | "invalid"
  | "unknown-shape"
  | "not-a-number"
  | "out-of-range"
  | "refused-rect"
  | "no-such-glyph"
  | "no-such-adjustment"
  | "not-initialized"
  | "no-memory"
  | "internal";

/** Bad input to a shape: the message the `pavlshape` tool gives, and its kind. */
export class ShapeError extends Error {
  readonly name: "ShapeError";
  readonly kind: ErrorKind;
}

/**
 * One catalogue shape and the host calls made on it. Bad input throws a
 * ShapeError with the message the `pavlshape` tool gives for the same
 * mistake; a value of the wrong JavaScript type throws a TypeError.
 * Every read returns a copy: arrays stay valid after the next render.
 * Every read (arrays, JSON, geometry, hitGlyph) first finishes pending
 * setters as the tool does.
 */
export class Shape {
  private constructor();
  readonly entry: CatalogEntry;
  readonly name: string;
  readonly type: number;
  /** True once delete() was called. */
  readonly deleted: boolean;
  /** Whether Initialize ever accepted a rectangle. */
  readonly initialized: boolean;
  /** 0: none; 1: a W/X/Y/Z setter, 2: a glyph percent setter ran since the last render. */
  readonly pendingSetter: 0 | 1 | 2;

  /** Initialize: false when the engine refuses the rectangle (too small, or out of range). */
  initialize(rect: Rect): boolean;
  /** Why the last initialize() returned false (kind "refused-rect"), or null. */
  readonly refusal: ShapeError | null;
  /** AdjustShape to a new rectangle. */
  resize(rect: Rect): void;
  /** AdjustShape(null): re-renders at the current rectangle, e.g. after setters. */
  render(): void;
  /** Renders as the tool does after a trailing setter (nothing when none is pending). */
  finishSetters(): void;
  /** DragGlyph: the outline re-renders. */
  drag(glyph: number, point: Point): void;
  /** Ends a drag gesture (call it at pointer-up): the engine's own hit squares follow the handles; no output changes. */
  endDrag(): void;
  /** The most calls toJSON().calls keeps (default 1000; 0 keeps none). */
  callLimit: number;
  /** Calls made past callLimit, not listed in toJSON().calls. */
  readonly callsOmitted: number;
  /** Set<letter>Percent for W, X, Y or Z. Setters do not render. */
  set(letter: "W" | "X" | "Y" | "Z" | string, value: number): void;
  /** SetGlyphPercent. Does not render. */
  setGlyphPercent(glyph: number, axis: number, value: number): void;
  /** The handle drawn at the point (a square of +-5 around each glyph of the last render), or -1. */
  hitGlyph(point: Point): number;

  /** Exactly what `pavlshape render --format json` prints for the same calls. */
  toJSON(): ShapeJSON;
  /** SVG path data (M, L, C, Z) of the outline, in engine coordinates (y toward the bottom field). */
  svgPath(): string;
  /** SVG path data of `count` subpaths starting at `first`. */
  svgPathRange(first: number, count: number): string;
  /** SVG path data of the straight (flattened) form the poly-polyline converter gives. */
  straightPath(): string;
  /**
   * Every node as x, y pairs, midpoints last, as GetShape lists them (a copy).
   * With `into` at least 2 x the node count long, the copy goes there and a
   * view of its start comes back, so a drag loop allocates nothing; a shorter
   * one is left alone and a new array comes back.
   */
  nodes(into?: Int32Array | null): Int32Array;
  /** The NODETYPE byte of every node (a copy); `into` as for nodes(). */
  flags(into?: Uint8Array | null): Uint8Array;
  /** Index of the first segment midpoint in nodes(). */
  midpointsStart(): number;
  /** The node list is in curve layout (anchors with their Bezier controls). */
  curve(): boolean;
  subpaths(): Subpath[];
  glyphs(): Glyph[];
  /** GetContainerRect: where text goes. */
  container(): RectObject;
  /** The host's last rectangle, as passed. */
  rect(): RectObject;
  /** Current value, minimum and maximum of each adjustment the class has. */
  adjustments(): Partial<Record<"W" | "X" | "Y" | "Z", Adjustment>>;

  // Host geometry of the shape as last rendered; each throws when the shape
  // has no outline (not initialized, or its last render produced no nodes).
  /** Tight box of the outline (cubic extrema), rounded outward, normalised. */
  bounds(): RectObject;
  /** bounds() united with every glyph's 10 x 10 hit square: what to repaint. */
  repaintBounds(): RectObject;
  /** Whether the point is in the filled area (even-odd within each run of closed subpaths alike, as drawn). */
  contains(point: Point): boolean;
  /** Distance to the nearest point of the outline, within 1/16 unit. */
  distanceTo(point: Point): number;
  /** Connection sites: top, right, bottom, left (rays from the rectangle's centre), then "tip" for callouts. */
  sites(): { name: "top" | "right" | "bottom" | "left" | "tip"; x: number; y: number }[];
  /** Where the ray from the rectangle's centre through the point leaves the outline; null when it meets none. */
  perimeterPoint(point: Point): { x: number; y: number } | null;

  /**
   * Frees the C++ object. Safe to call twice; any other call afterwards
   * throws. A shape dropped without it is freed when garbage-collected, at
   * no predictable time: the collector runs under JavaScript heap pressure,
   * not the module's, so a million dropped shapes can hold hundreds of MB.
   */
  delete(): void;
  toString(): string;
}

export interface CreateOptions {
  /** Build with the curve-mode bit cleared: the straight form. */
  straight?: boolean;
  /** Set the flip-honour bit before Initialize. */
  flipHonour?: boolean;
}

export class Pavlshape {
  private constructor();
  /** The entries of `pavlshape list --json`, same fields; a fresh copy each call. */
  catalog(): CatalogEntry[];
  /**
   * Size of the module's heap in bytes: it grows as needed and never shrinks,
   * also after a call failed for want of memory (a ShapeError of kind
   * "no-memory"); the failed call changed nothing the shape reports.
   */
  memoryBytes(): number;
  /** Shapes made and neither deleted nor yet collected. */
  undeletedShapes(): number;
  /** By catalogue name ("arrow-right") or type value (15, or "15"). Throws for an unknown one, naming the closest. */
  create(shape: string | number, options?: CreateOptions): Shape;
}

/** Loads the module; `options` go to the emscripten module factory (e.g. `wasmBinary`). */
export default function createPavlshape(options?: Record<string, unknown>): Promise<Pavlshape>;
