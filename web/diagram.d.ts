// Type declarations of the package's diagrams (diagram.js), reached as
// `ps.Diagram` on a loaded package.
import type { Point, Rect } from "./pavlshape.js";

/** A shape's paint: colours are "#rgb", "#rrggbb", a lower-case name or "none". */
export interface ShapeStyle {
  fill?: string;
  stroke?: string;
  /** Within 0..1000000. */
  strokeWidth?: number;
}

export type ArrowheadName = "none" | "triangle";

export interface ConnectorStyle {
  stroke?: string;
  strokeWidth?: number;
  start?: ArrowheadName;
  end?: ArrowheadName;
  /** Orthogonal routes: the clearance kept from every shape, an integer within 0..10000 (default 8). */
  margin?: number;
}

/** How a connector's points are made: its ends' positions, or horizontal and vertical segments around the shapes. */
export type RouteKind = "straight" | "orthogonal";

/** "routed", or why an orthogonal connector got the fallback route (straight out of each end, one bend). */
export type RouteStatus = "routed" | "no-route" | "work-cap";

export interface LabelFields {
  text: string;
}

export interface ShapeFields {
  /** Non-empty text, unique across the diagram's shapes and connectors. */
  id: string;
  /** A catalogue name ("arrow-right"). */
  shape: string;
  rect: Rect;
  /** Degrees about the rectangle's centre, within -360..360; positive turns +x toward +y. Default 0. */
  rotation?: number;
  flipHonour?: boolean;
  straight?: boolean;
  label?: LabelFields | string;
  /** Fields left out take the defaults (#cfe3f7, #1a4d80, 1.5). */
  style?: ShapeStyle;
}

/** A site of a shape ("top", "right", "bottom", "left", "tip" or "perimeter", the default) or a free point. */
export type EndFields = { shape: string; site?: string } | { point: Point };

export interface ConnectorFields {
  id: string;
  from: EndFields;
  to: EndFields;
  /** Default "straight". */
  route?: RouteKind;
  /** Fields left out take the defaults (#1a4d80, 1.5, "none", "triangle", 8). */
  style?: ConnectorStyle;
}

export interface ShapeInfo {
  id: string;
  shape: string;
  rect: [number, number, number, number];
  rotation: number;
  flipHonour: boolean;
  straight: boolean;
  /** The state that rebuilds the exact outline; see docs/diagram.md. */
  adjustments: {
    W?: number;
    X?: number;
    Y?: number;
    Z?: number;
    /** Each glyph's percent axes. */
    glyphs: number[][];
    angle?: number;
    handles?: [number, number][];
    handlesDragged?: boolean;
    initialRect?: [number, number, number, number];
  };
  label: { text: string };
  style: Required<ShapeStyle>;
}

export type EndInfo = { shape: string; site: string } | { point: [number, number] };

export interface ConnectorInfo {
  id: string;
  from: EndInfo;
  to: EndInfo;
  route: RouteKind;
  /** First and last are the ends' positions. */
  points: [number, number][];
  style: Required<ConnectorStyle>;
}

export interface PathRunInfo {
  /** Closed runs are filled even-odd; open ones are strokes. */
  closed: boolean;
  /** Drawn in the stroke colour when closed. */
  attribute: boolean;
  /** SVG path data (M, L, C, Z) in diagram coordinates. */
  d: string;
}

export interface Geometry {
  runs: PathRunInfo[];
  /** Handle centres, x and y interleaved. */
  glyphs: Int32Array;
  /** The text container's corners (a rotated rectangle). */
  container: [[number, number], [number, number], [number, number], [number, number]];
  /** The unrotated container, in the shape's own frame. */
  containerRect: [number, number, number, number];
  /** Tight bounds of the rotated outline, rounded outward. */
  bounds: [number, number, number, number];
  sites: { name: string; point: [number, number] }[];
}

export interface Hit {
  kind: "handle" | "shape" | "connector" | "none";
  /** null for "none". */
  id: string | null;
  /** The handle's glyph index, -1 for other kinds. */
  glyph: number;
}

/** One id or many: an edit of a whole selection is one call and one undo step. */
export type Ids = string | readonly string[];

/**
 * A thrown Error's extra fields: `kind` is "document" for a refused file text
 * (then `pointer` is the JSON pointer of the offending place, "" for the
 * whole text), else the library's kind ("invalid", "unknown-shape",
 * "not-a-number", "out-of-range", "refused-rect", "no-such-glyph",
 * "no-such-adjustment").
 */
export interface DiagramErrorFields {
  kind: string;
  pointer?: string;
}

export class Diagram {
  /** An empty diagram. */
  constructor();
  /** Loads the text of a diagram file; throws an Error (kind "document", with `pointer`) and builds nothing when refused. */
  static fromJSON(text: string): Diagram;
  /** The canonical file text: fromJSON(t).toJSON() === t for a saved t. */
  toJSON(): string;

  readonly deleted: boolean;
  readonly shapeCount: number;
  readonly connectorCount: number;
  hasShape(id: string): boolean;
  hasConnector(id: string): boolean;

  // Edits: each is one undo step and changes nothing when it throws.
  /** On top of the others. */
  addShape(fields: ShapeFields): void;
  addConnector(fields: ConnectorFields): void;
  /** Shapes and connectors; ends glued to a removed shape become free points where they were. */
  remove(ids: Ids): void;
  /** To z position `index` (0 = bottom), clamped to the top. */
  reorder(id: string, index: number): void;
  /** By whole units; glued connector ends follow. */
  move(ids: Ids, dx: number, dy: number): void;
  /** Maps every rectangle from `fromRect` to `toRect`, as a selection box is dragged; rotations stay. */
  resize(ids: Ids, fromRect: Rect, toRect: Rect): void;
  /** Turns the shapes by `degrees` about (cx, cy). */
  rotate(ids: Ids, degrees: number, cx: number, cy: number): void;
  place(id: string, rect: Rect, rotation?: number): void;
  /** Drags handle `glyph` to a diagram point (the rotation is undone for the engine). */
  dragHandle(id: string, glyph: number, point: Point): void;
  setAdjustment(id: string, letter: "W" | "X" | "Y" | "Z", value: number): void;
  setGlyphPercent(id: string, glyph: number, axis: number, value: number): void;
  setLabel(id: string, label: LabelFields | string): void;
  /** A shape's or a connector's style; fields left out stay as they are. */
  setStyle(id: string, style: ShapeStyle | ConnectorStyle): void;
  /** Glues or frees one end of a connector. */
  setEnd(connectorId: string, which: "from" | "to" | 0 | 1, end: EndFields): void;
  /** One undo step; the connector is routed again at once. */
  setRoute(connectorId: string, kind: RouteKind): void;
  /** False when there is nothing to undo. */
  undo(): boolean;
  redo(): boolean;
  canUndo(): boolean;
  canRedo(): boolean;
  /** Steps that undo can take back; past 200 the oldest step is dropped. */
  readonly undoDepth: number;

  // Queries, through the spatial index.
  /** The topmost thing under the point: any handle first, then shape bodies, then connectors within `tolerance` (default 4). */
  hitTest(point: Point, tolerance?: number): Hit;
  /** Ids of the shapes, then the connectors, inside or touching the rectangle, each in z-order. */
  marquee(rect: Rect): string[];
  /** Tight bounds of everything; [0, 0, 0, 0] when empty. */
  bounds(): [number, number, number, number];

  // Reads: fresh values each call.
  /** In z-order, bottom first. */
  shapeIds(): string[];
  connectorIds(): string[];
  shape(id: string): ShapeInfo;
  connector(id: string): ConnectorInfo;
  geometry(id: string): Geometry;
  routeStatus(connectorId: string): RouteStatus;
  /** The orthogonal connectors whose points the last edit, undo or load changed, in document order. */
  rerouted(): string[];

  /** Frees the C++ object. Safe to call twice; any other call afterwards throws. */
  delete(): void;
  toString(): string;
}

declare module "./pavlshape.js" {
  interface Pavlshape {
    /** Diagrams on this module. */
    readonly Diagram: typeof Diagram;
  }
}
