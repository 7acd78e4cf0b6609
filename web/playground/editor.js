// The diagram editor: a document of catalogue shapes and connectors (the
// package's Diagram) drawn as SVG and edited with the pointer. The document
// is the only state: every gesture is one edit on it (one undo step), and the
// picture is redrawn from its reads, element by element, for what changed.
// The URL carries the document while its compact form is short.
import createPavlshape from "../pavlshape.js";

const SVG_NS = "http://www.w3.org/2000/svg";
const URL_LIMIT = 2000; // characters of the document in the link, at most
const REACH = 7; // pixels within which a drawn handle is grabbed
const SITE_REACH = 4; // pixels: a site marker's radius
const BOX_PAD = 6; // pixels between the selection's bounds and its box
const ROTATE_STEM = 24; // pixels from the box's top edge to the rotate handle
const NEW_SIZE = [96, 64]; // pixels: the size of a shape added from the palette
const OVERLAY_LIMIT = 12; // selected shapes beyond which handles and sites are not drawn
const EMPTY_VIEW = { x: 0, y: 0, w: 960, h: 600 };
const HISTORY_LIMIT = 200; // the document's undo steps, past which the oldest is dropped

const $ = (id) => document.getElementById(id);
const ps = await createPavlshape();
const catalog = ps.catalog();

let doc = new ps.Diagram();
let fileName = "diagram.json";
let view = { ...EMPTY_VIEW };
let selection = new Set(); // shape and connector ids
let hover = null; // the id of the shape under the pointer
let gesture = null; // the pointer's current job
let frame = 0; // the pending animation frame of a gesture, 0 when none
let written = ""; // the hash this page wrote last
let urlWrite = Promise.resolve();
let routeKind = "straight"; // the toolbar's route kind: new connectors take it
// Runs of document steps that one undo takes back together (a route switch
// of several connectors): { depth, size }, `depth` the undo depth just after
// the run. A run counts only while the depth matches, so a step made after
// it is undone alone first.
let undoRuns = [];
let redoRuns = [];
let seenDepth = 0;

// What is drawn: id -> { el, key, geo } for shapes, { el, key } for
// connectors. A key is the state as last drawn; a shape's geometry is kept
// for its handles and sites.
const drawnShapes = new Map();
const drawnConnectors = new Map();
const attached = new Map(); // shape id -> Set of connector ids glued to it

// --- small helpers ----------------------------------------------------------

function svg(tag, attrs = {}) {
  const el = document.createElementNS(SVG_NS, tag);
  for (const [k, v] of Object.entries(attrs)) el.setAttribute(k, v);
  return el;
}

// Unchanged text is not written again: a drag clears the line every frame.
function status(text, error = false) {
  const line = $("status");
  if (line.textContent !== text) line.textContent = text;
  if (line.classList.contains("error") !== error) line.classList.toggle("error", error);
}

// The command-line tool's hint has no meaning in a page.
const pageMessage = (text) => text.replace(/[;,]?\s*'pavlshape list' shows them all\.?/g, "").trim();

// Runs an edit; a refused one changes nothing and is told in the status line.
function attempt(edit) {
  try {
    edit();
    return true;
  } catch (e) {
    status(pageMessage(e.message), true);
    return false;
  }
}

function union(rects) {
  let r = null;
  for (const b of rects) {
    r = r ? [Math.min(r[0], b[0]), Math.min(r[1], b[1]), Math.max(r[2], b[2]), Math.max(r[3], b[3])] : [...b];
  }
  return r;
}

function unusedId(prefix) {
  for (let n = doc.shapeCount + doc.connectorCount + 1; ; ++n) {
    const id = `${prefix}${n}`;
    if (!doc.hasShape(id) && !doc.hasConnector(id)) return id;
  }
}

const centreOf = (corners) => [corners.reduce((s, p) => s + p[0], 0) / 4, corners.reduce((s, p) => s + p[1], 0) / 4];

// Where a label goes: the middle of the text container, or of the rectangle
// for a class whose container stays the rectangle it was first given (then
// `initialRect` is in the state) and so no longer covers the shape. The
// rectangle's centre is also the centre of rotation, the same in the
// diagram's frame and the shape's.
function labelPoint(state, geo) {
  if (!state.adjustments.initialRect) return centreOf(geo.container);
  const [l, t, r, b] = state.rect;
  return [(l + r) / 2, (t + b) / 2];
}

const selectedShapes = () => [...selection].filter((id) => drawnShapes.has(id));

// --- the view and the pointer -----------------------------------------------

// Units per CSS pixel, from the picture's own transform. Kept, and measured
// again only when the view or the page's size changes: measuring after the
// picture changed would lay out the whole drawing in the middle of a frame.
let pixelUnits = 1;
const unitsPerPixel = () => pixelUnits;

function measure() {
  const m = $("world").getScreenCTM();
  pixelUnits = m ? 1 / Math.hypot(m.a, m.b) : 1;
}

function setView(v) {
  view = v;
  // y' = (y0 + y1) - y maps the view onto itself, upside down: y points up, as
  // in the gallery and the tool's drawings.
  for (const [layer, world] of [["canvas", "world"], ["drag-layer", "drag-world"]]) {
    $(layer).setAttribute("viewBox", `${v.x} ${v.y} ${v.w} ${v.h}`);
    $(world).setAttribute("transform", `matrix(1 0 0 -1 0 ${2 * v.y + v.h})`);
  }
  measure();
  drawOverlay();
}

function fit() {
  const b = doc.bounds();
  if (b[2] - b[0] <= 0 && b[3] - b[1] <= 0) return setView({ ...EMPTY_VIEW });
  const margin = Math.max(b[2] - b[0], b[3] - b[1]) * 0.08 + 20;
  setView({ x: b[0] - margin, y: b[1] - margin, w: b[2] - b[0] + 2 * margin, h: b[3] - b[1] + 2 * margin });
}

// The pointer in diagram coordinates, rounded to the integers the engine takes.
function diagramPoint(event) {
  const p = new DOMPoint(event.clientX, event.clientY).matrixTransform($("world").getScreenCTM().inverse());
  return [Math.round(p.x), Math.round(p.y)];
}

function screenPoint(x, y) {
  const p = new DOMPoint(x, y).matrixTransform($("world").getScreenCTM());
  const box = $("stage").getBoundingClientRect();
  return [p.x - box.left, p.y - box.top];
}

// --- drawing -----------------------------------------------------------------

const rectOf = (r) => ({ x: Math.min(r[0], r[2]), y: Math.min(r[1], r[3]), width: Math.abs(r[2] - r[0]), height: Math.abs(r[3] - r[1]) });

function setRect(el, r) {
  for (const [k, v] of Object.entries(rectOf(r))) el.setAttribute(k, v);
}

// A shape as the tool draws it: closed runs filled even-odd (the attribute's
// in the stroke colour), open runs stroked, the label upright at the
// container's centre.
function drawShape(id) {
  let entry = drawnShapes.get(id);
  const geo = doc.geometry(id);
  const state = doc.shape(id);
  if (!entry) {
    entry = { el: svg("g", { class: "shape", "data-id": id }) };
    drawnShapes.set(id, entry);
  }
  entry.el.removeAttribute("transform");
  const { fill, stroke, strokeWidth } = state.style;
  const parts = [];
  for (const run of geo.runs) {
    if (!run.d) continue;
    parts.push(
      svg("path", {
        d: run.d,
        fill: run.closed ? (run.attribute ? stroke : fill) : "none",
        "fill-rule": "evenodd",
        stroke,
        "stroke-width": strokeWidth,
        "stroke-linejoin": "round",
      }),
    );
  }
  if (state.label.text) {
    const [cx, cy] = labelPoint(state, geo);
    // Turned with the shape, and upright again inside the page's flipped y.
    const text = svg("text", {
      transform: `translate(${cx} ${cy}) rotate(${state.rotation}) scale(1 -1)`,
      "text-anchor": "middle",
      "dominant-baseline": "central",
      "font-family": "DejaVu Sans, sans-serif",
      "font-size": 14,
      fill: "#102a43",
    });
    text.textContent = state.label.text;
    parts.push(text);
  }
  entry.el.replaceChildren(...parts);
  entry.label = labelPoint(state, geo);
  entry.geo = geo;
  entry.key = JSON.stringify(state);
  return entry;
}

function arrowhead(tip, from, width) {
  const dx = tip[0] - from[0];
  const dy = tip[1] - from[1];
  const len = Math.hypot(dx, dy);
  if (len === 0) return "";
  const [ux, uy] = [dx / len, dy / len];
  const size = 8 + 2 * width;
  const [bx, by] = [tip[0] - ux * size, tip[1] - uy * size];
  return `M${tip[0]} ${tip[1]} L${bx - (uy * size) / 2} ${by + (ux * size) / 2} L${bx + (uy * size) / 2} ${by - (ux * size) / 2} Z`;
}

// A connector: its line and its arrowheads, two paths made once and then
// updated in place.
function drawConnector(id, state = doc.connector(id)) {
  let entry = drawnConnectors.get(id);
  if (!entry) {
    const line = svg("path", { fill: "none" });
    const heads = svg("path");
    entry = { el: svg("g", { class: "connector", "data-id": id }), line, heads };
    entry.el.append(line, heads);
    drawnConnectors.set(id, entry);
  }
  const pts = state.points;
  const { stroke, strokeWidth, start, end } = state.style;
  const ends = [];
  if (pts.length >= 2) {
    if (start === "triangle") ends.push(arrowhead(pts[0], pts[1], strokeWidth));
    if (end === "triangle") ends.push(arrowhead(pts[pts.length - 1], pts[pts.length - 2], strokeWidth));
  }
  const line = pts.length >= 2 ? pts.map((p, i) => `${i ? "L" : "M"}${p[0]} ${p[1]}`).join(" ") : "";
  for (const [el, attrs] of [
    [entry.line, { d: line, stroke, "stroke-width": strokeWidth }],
    [entry.heads, { d: ends.join(" "), fill: stroke }],
  ]) {
    for (const [k, v] of Object.entries(attrs)) if (el.getAttribute(k) !== String(v)) el.setAttribute(k, v);
  }
  entry.el.removeAttribute("transform");
  entry.el.classList.toggle("selected", selection.has(id));
  entry.ends = [state.from.shape, state.to.shape];
  entry.route = state.route;
  entry.key = JSON.stringify(state);
  return entry;
}

function glue(id, state, add) {
  for (const end of [state.from, state.to]) {
    if (!end.shape) continue;
    if (!attached.has(end.shape)) attached.set(end.shape, new Set());
    if (add) attached.get(end.shape).add(id);
    else attached.get(end.shape).delete(id);
  }
}

// Brings the picture to the document: elements for new ids, none for gone
// ones, a redraw for every one whose state differs from what was drawn, and
// the document's z-order. Used after edits whose reach is not known (undo,
// redo, open); a drag redraws what it moves with redrawMoved instead.
function sync() {
  const shapeIds = doc.shapeIds();
  const connectorIds = doc.connectorIds();
  const live = new Set(shapeIds);
  for (const [id, entry] of drawnShapes) {
    if (!live.has(id)) {
      entry.el.remove();
      drawnShapes.delete(id);
    }
  }
  for (const id of shapeIds) {
    if (drawnShapes.get(id)?.key !== JSON.stringify(doc.shape(id))) drawShape(id);
  }
  const liveConnectors = new Set(connectorIds);
  for (const [id, entry] of drawnConnectors) {
    if (!liveConnectors.has(id)) {
      entry.el.remove();
      drawnConnectors.delete(id);
    }
  }
  attached.clear();
  for (const id of connectorIds) {
    const state = doc.connector(id);
    if (drawnConnectors.get(id)?.key !== JSON.stringify(state)) drawConnector(id, state);
    glue(id, state, true);
  }
  order($("shapes"), shapeIds, drawnShapes);
  order($("connectors"), connectorIds, drawnConnectors);
  for (const id of [...selection]) if (!live.has(id) && !liveConnectors.has(id)) selection.delete(id);
  if (hover && !live.has(hover)) hover = null;
  drawOverlay();
  updateButtons();
}

// Children of `parent` in the order of `ids`, moving only those out of place.
function order(parent, ids, drawn) {
  let at = parent.firstChild;
  for (const id of ids) {
    const el = drawn.get(id).el;
    if (el === at) at = at.nextSibling;
    else parent.insertBefore(el, at);
  }
}

// The shapes of a gesture and the connectors glued to them, redrawn.
function redrawMoved(shapeIds, connectorIds) {
  for (const id of shapeIds) drawShape(id);
  for (const id of connectorIds) drawConnector(id);
  if (gesture) drawRerouted(gesture);
  drawOverlay();
}

function connectorsOf(shapeIds) {
  const out = new Set();
  for (const id of shapeIds) for (const c of attached.get(id) ?? []) out.add(c);
  return [...out];
}

// The selection's box: the union of the selected shapes' tight bounds.
function selectionBounds(ids = selectedShapes()) {
  return union(ids.map((id) => drawnShapes.get(id).geo.bounds));
}

// The selection box, grown by a few pixels so that its handles sit off the
// outline, where the sites are.
function paddedBox(bounds, px) {
  const pad = BOX_PAD * px;
  return [bounds[0] - pad, bounds[1] - pad, bounds[2] + pad, bounds[3] + pad];
}

// Handles of the box: which of left, top, right, bottom each moves. y points
// up on the page, so the rotate handle is above the larger y.
function boxHandles(box, px) {
  const [l, t, r, b] = box;
  const mx = (l + r) / 2;
  const my = (t + b) / 2;
  return [
    { kind: "resize", fields: [0, 1], x: l, y: t },
    { kind: "resize", fields: [2, 1], x: r, y: t },
    { kind: "resize", fields: [2, 3], x: r, y: b },
    { kind: "resize", fields: [0, 3], x: l, y: b },
    { kind: "resize", fields: [0], x: l, y: my },
    { kind: "resize", fields: [2], x: r, y: my },
    { kind: "resize", fields: [1], x: mx, y: t },
    { kind: "resize", fields: [3], x: mx, y: b },
    { kind: "rotate", x: mx, y: b + ROTATE_STEM * px },
  ];
}

// Everything the overlay draws that the pointer can grab, in diagram units.
function overlayTargets(px) {
  const targets = [];
  const shapes = selectedShapes();
  if (shapes.length && !gesture?.hidesBox) {
    for (const h of boxHandles(paddedBox(selectionBounds(shapes), px), px)) targets.push(h);
  }
  if (shapes.length <= OVERLAY_LIMIT && !gesture?.hidesHandles) {
    for (const id of shapes) {
      const g = drawnShapes.get(id).geo.glyphs;
      for (let i = 0; i < g.length; i += 2) targets.push({ kind: "glyph", id, glyph: i / 2, x: g[i], y: g[i + 1] });
    }
  }
  const siteShapes = new Set(shapes.length <= OVERLAY_LIMIT && !gesture ? shapes : []);
  if (hover && !gesture) siteShapes.add(hover);
  if (gesture?.kind === "connect") {
    siteShapes.add(gesture.from.shape);
    if (gesture.target) siteShapes.add(gesture.target);
  }
  for (const id of siteShapes) {
    for (const s of drawnShapes.get(id)?.geo.sites ?? []) {
      if (s.name !== "perimeter") targets.push({ kind: "site", id, site: s.name, x: s.point[0], y: s.point[1] });
    }
  }
  return targets;
}

function drawOverlay() {
  const px = unitsPerPixel();
  const shapes = selectedShapes();
  const box = $("selection-box");
  const stem = $("rotate-stem");
  const showBox = shapes.length > 0 && !gesture?.hidesBox;
  box.setAttribute("visibility", showBox ? "visible" : "hidden");
  stem.setAttribute("visibility", showBox ? "visible" : "hidden");
  const handles = [];
  const glyphs = [];
  const sites = [];
  if (showBox) {
    const padded = paddedBox(selectionBounds(shapes), px);
    setRect(box, padded);
    const mx = (padded[0] + padded[2]) / 2;
    for (const [k, v] of Object.entries({ x1: mx, y1: padded[3], x2: mx, y2: padded[3] + ROTATE_STEM * px })) stem.setAttribute(k, v);
  }
  const hs = 8 * px;
  for (const t of overlayTargets(px)) {
    if (t.kind === "resize") {
      handles.push(svg("rect", { class: "box-handle", x: t.x - hs / 2, y: t.y - hs / 2, width: hs, height: hs, "vector-effect": "non-scaling-stroke" }));
    } else if (t.kind === "rotate") {
      handles.push(svg("circle", { class: "rotate-handle", cx: t.x, cy: t.y, r: 5 * px, "vector-effect": "non-scaling-stroke" }));
    } else if (t.kind === "glyph") {
      glyphs.push(svg("rect", { class: "glyph", "data-id": t.id, "data-glyph": t.glyph, x: t.x - 5 * px, y: t.y - 5 * px, width: 10 * px, height: 10 * px, "vector-effect": "non-scaling-stroke" }));
    } else {
      const target = gesture?.kind === "connect" && t.id === gesture.target;
      sites.push(svg("circle", { class: `site${target ? " target" : ""}`, "data-id": t.id, "data-site": t.site, cx: t.x, cy: t.y, r: 4 * px, "vector-effect": "non-scaling-stroke" }));
    }
  }
  $("box-handles").replaceChildren(...handles);
  $("glyphs").replaceChildren(...glyphs);
  $("sites").replaceChildren(...sites);
  // A drag changes no selection; a thousand connectors are not walked for it.
  if (!gesture?.shapes) for (const [id, entry] of drawnConnectors) entry.el.classList.toggle("selected", selection.has(id));
}

function updateButtons() {
  $("undo").disabled = !doc.canUndo();
  $("redo").disabled = !doc.canRedo();
  $("delete").disabled = selection.size === 0;
  const n = doc.shapeCount;
  const c = doc.connectorCount;
  $("counts").textContent = `${n} ${n === 1 ? "shape" : "shapes"}, ${c} ${c === 1 ? "connector" : "connectors"}, ${selection.size} selected.`;
}

// --- the document in the URL ---------------------------------------------------
// #doc= and the file's text, deflated and in base64url: a few shapes fit in a
// link of a few hundred characters.

async function pipe(bytes, stream) {
  return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
}

async function encodeDocument(text) {
  const packed = await pipe(new TextEncoder().encode(text), new CompressionStream("deflate-raw"));
  let binary = "";
  for (const b of packed) binary += String.fromCharCode(b);
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

async function decodeDocument(code) {
  if (!/^[A-Za-z0-9_-]*$/.test(code)) throw new Error("the link's document is not base64url text");
  const binary = atob(code.replace(/-/g, "+").replace(/_/g, "/"));
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(await pipe(bytes, new DecompressionStream("deflate-raw")));
  } catch {
    throw new Error("the link's document is truncated or damaged");
  }
}

// Writes the document into the URL, or takes it out and says why when it is
// too long for a link. Writes run one after another, so the last edit wins.
function writeUrl() {
  const text = doc.toJSON();
  urlWrite = urlWrite.then(async () => {
    const code = await encodeDocument(text);
    const note = $("url-note");
    if (code.length + 5 <= URL_LIMIT) {
      written = `#doc=${code}`;
      note.textContent = "The link holds this document.";
      note.classList.remove("warning");
    } else {
      written = "";
      note.textContent = `The document is too large for the link (${code.length + 5} characters, more than ${URL_LIMIT}): save it as a file to keep it.`;
      note.classList.add("warning");
    }
    history.replaceState(null, "", written || location.pathname + location.search);
    document.body.dataset.url = written ? "doc" : "none";
  });
  return urlWrite;
}

function linkError(message) {
  $("link-error").hidden = !message;
  if (message) $("link-error-text").textContent = message;
}

// --- documents -----------------------------------------------------------------

function replaceDocument(next, name = "diagram.json") {
  cancelGesture();
  closeLabelEditor(false);
  doc.delete();
  doc = next;
  fileName = name;
  selection = new Set();
  hover = null;
  for (const entry of [...drawnShapes.values(), ...drawnConnectors.values()]) entry.el.remove();
  drawnShapes.clear();
  drawnConnectors.clear();
  undoRuns = [];
  redoRuns = [];
  seenDepth = 0;
  sync();
  fit();
}

async function followLink() {
  const match = /^#doc=(.*)$/.exec(location.hash);
  if (!match) {
    linkError("");
    if (location.hash === written) return;
    replaceDocument(new ps.Diagram());
    return writeUrl();
  }
  try {
    replaceDocument(ps.Diagram.fromJSON(await decodeDocument(match[1])));
    linkError("");
    written = location.hash;
    await writeUrl();
  } catch (e) {
    linkError(`This link's document could not be opened: ${pageMessage(e.message)}`);
    replaceDocument(new ps.Diagram());
    written = location.hash; // the address bar keeps the followed link
  }
}

async function openFile(file) {
  const text = await file.text();
  try {
    replaceDocument(ps.Diagram.fromJSON(text), file.name);
    status(`opened ${file.name}`);
    await writeUrl();
  } catch (e) {
    status(`cannot open ${file.name}: ${pageMessage(e.message)}`, true);
  }
}

function saveFile() {
  const blob = new Blob([doc.toJSON()], { type: "application/json" });
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
  status(`saved ${fileName}`);
}

// An edit made: the picture, the buttons and the link follow.
// `reach`, when given, is every shape and connector the edit changed: only
// those are read again (a drag of many shapes ends without a hitch).
function edited(reach = null) {
  if (reach) {
    for (const id of reach.shapes) drawShape(id);
    for (const id of new Set([...reach.connectors, ...doc.rerouted()])) drawConnector(id);
    drawOverlay();
    updateButtons();
  } else sync();
  keepRuns();
  writeUrl();
}

// After a new edit nothing is left to redo; at the history's bound the depth
// stops growing and the runs no longer name their steps, so undo goes back
// one step at a time rather than too far.
function keepRuns() {
  const depth = doc.undoDepth;
  if (!doc.canRedo()) {
    redoRuns = [];
    if (depth <= seenDepth && depth === HISTORY_LIMIT) undoRuns = [];
  }
  seenDepth = depth;
}

function undo() {
  const run = undoRuns.at(-1);
  const n = run && run.depth === doc.undoDepth ? run.size : 1;
  if (n > 1) redoRuns.push({ depth: undoRuns.pop().depth - n, size: n });
  let done = false;
  for (let i = 0; i < n && doc.undo(); ++i) done = true;
  if (done) edited();
}
function redo() {
  const run = redoRuns.at(-1);
  const n = run && run.depth === doc.undoDepth ? run.size : 1;
  if (n > 1) undoRuns.push({ depth: redoRuns.pop().depth + n, size: n });
  let done = false;
  for (let i = 0; i < n && doc.redo(); ++i) done = true;
  if (done) edited();
}

// The toolbar's route kind: new connectors take it, and the selected
// connectors of another kind switch to it, all in one undo step.
function setRouteKind(kind) {
  routeKind = kind;
  const ids = [...selection].filter((id) => doc.hasConnector(id) && drawnConnectors.get(id)?.route !== kind);
  if (!ids.length) return;
  if (ids.length > HISTORY_LIMIT) {
    status(`switch at most ${HISTORY_LIMIT} connectors at a time, so that one undo takes it back`, true);
    return;
  }
  let made = 0;
  for (const id of ids) {
    if (!attempt(() => doc.setRoute(id, kind))) break;
    ++made;
  }
  if (!made) return;
  edited();
  if (made > 1) undoRuns.push({ depth: doc.undoDepth, size: made });
  status(`${made} ${made === 1 ? "connector" : "connectors"} ${kind}`);
}

function removeSelection() {
  if (!selection.size) return;
  if (attempt(() => doc.remove([...selection]))) {
    selection.clear();
    edited();
  }
}

// Free handles the engine leaves at the origin wherever the shape is (a
// callout's tip), by glyph index; the page places them, as a host does.
const originHandles = new Map();
function handlesAtOrigin(name) {
  if (!originHandles.has(name)) {
    const s = ps.create(name);
    const found = [];
    if (s.initialize([1000, 1000, 1100, 1100])) {
      s.glyphs().forEach((g, i) => {
        if (g.dof === 0 && g.x === 0 && g.y === 0) found.push(i);
      });
    }
    s.delete();
    originHandles.set(name, found);
  }
  return originHandles.get(name);
}

// A shape from the palette, centred on a diagram point, selected. A
// callout's tip goes just below it (its own undo step).
function addShape(name, centre) {
  const px = unitsPerPixel();
  const w = Math.max(2, Math.round(NEW_SIZE[0] * px));
  const h = Math.max(2, Math.round(NEW_SIZE[1] * px));
  const left = Math.round(centre[0] - w / 2);
  const top = Math.round(centre[1] - h / 2);
  const id = unusedId("s");
  if (attempt(() => doc.addShape({ id, shape: name, rect: [left, top, left + w, top + h] }))) {
    const tip = [left + Math.round(w * 0.15), top - Math.round(h * 0.6)];
    for (const glyph of handlesAtOrigin(name)) attempt(() => doc.dragHandle(id, glyph, tip));
    selection = new Set([id]);
    status("");
    edited();
  }
}

// --- gestures --------------------------------------------------------------------
// A gesture makes one edit: while the pointer moves, each frame undoes the
// gesture's previous edit and makes it again from where the gesture started,
// so that the whole drag is one undo step. A refused step keeps the last one
// that was taken.

function startGesture(job) {
  gesture = { point: null, made: false, last: null, ...job };
}

function gestureTo(point) {
  gesture.point = point;
  if (!frame) frame = requestAnimationFrame(step);
}

// The edit of a gesture at a point, or null when there is nothing to do.
function editAt(g, p) {
  const [x0, y0] = g.start;
  switch (g.kind) {
    case "resize": {
      const next = [...g.box];
      for (const f of g.fields) next[f] += f % 2 === 0 ? p[0] - x0 : p[1] - y0;
      const to = [Math.min(next[0], next[2]), Math.min(next[1], next[3]), Math.max(next[0], next[2]), Math.max(next[1], next[3])].map(Math.round);
      if (to[2] - to[0] < 2 || to[3] - to[1] < 2 || to.every((v, i) => v === g.box[i])) return null;
      return () => doc.resize(g.shapes, g.box, to);
    }
    case "rotate": {
      const [cx, cy] = g.centre;
      let degrees = ((Math.atan2(p[1] - cy, p[0] - cx) - Math.atan2(y0 - cy, x0 - cx)) * 180) / Math.PI;
      degrees = Math.round(((degrees % 360) + 540) % 360) - 180;
      return degrees ? () => doc.rotate(g.shapes, degrees, cx, cy) : null;
    }
    case "glyph":
      return p[0] !== x0 || p[1] !== y0 ? () => doc.dragHandle(g.id, g.glyph, p) : null;
    default:
      return null;
  }
}

function step() {
  frame = 0;
  const g = gesture;
  if (!g || !g.point) return;
  const p = g.point;
  if (g.kind === "marquee") return drawMarquee(g.start, p);
  if (g.kind === "connect") return drawConnect(p);
  if (g.kind === "move") return stepMove(g, p);
  const edit = editAt(g, p);
  if (g.made) undoStep(g);
  g.made = false;
  if (edit && attempt(edit)) {
    g.made = true;
    g.last = edit;
    status("");
  } else if (edit && g.last) {
    g.last();
    g.made = true;
  }
  rerouted(g);
  redrawMoved(g.shapes, g.connectors);
}

// Orthogonal connectors the last change re-routed (glued to a changed shape
// or passing near one), kept in g.rerouted for the frame's redraw and in
// g.touched for the gesture's end.
function rerouted(g) {
  if (!g.routed) return;
  for (const id of doc.rerouted()) {
    g.rerouted.add(id);
    g.touched.add(id);
  }
}

function undoStep(g) {
  doc.undo();
  rerouted(g);
}

function drawRerouted(g) {
  if (!g.routed) return;
  for (const id of g.rerouted) drawConnector(id);
  g.rerouted.clear();
}

// A move, while the pointer moves, shifts the drawn shapes and edits the
// document only for the shapes that connectors from outside the selection
// are glued to, so that those connectors follow as the library routes them.
// The release moves every shape in one edit; `g.made` tells whether the
// document holds a step of this gesture.
function stepMove(g, p) {
  const shift = [p[0] - g.start[0], p[1] - g.start[1]];
  if (!g.anchors.length) g.shift = shift;
  else if (shift[0] !== g.shift[0] || shift[1] !== g.shift[1]) {
    if (g.made) undoStep(g);
    g.made = false;
    if (!shift[0] && !shift[1]) g.shift = shift;
    else if (attempt(() => doc.move(g.anchors, shift[0], shift[1]))) {
      g.made = true;
      g.shift = shift;
      status("");
    } else if (g.shift[0] || g.shift[1]) {
      doc.move(g.anchors, g.shift[0], g.shift[1]);
      g.made = true;
    }
    rerouted(g);
  }
  if (!g.lifted) lift(g);
  $("drag-layer").style.transform = `translate(${g.shift[0] / pixelUnits}px, ${-g.shift[1] / pixelUnits}px)`;
  for (const id of g.connectors) drawConnector(id);
  drawRerouted(g);
}

function finishMove(g) {
  if (g.made) undoStep(g);
  g.made = false;
  const [dx, dy] = g.shift;
  if ((dx || dy) && attempt(() => doc.move(g.shapes, dx, dy))) {
    g.made = true;
    status("");
  }
  rerouted(g);
  const reach = { shapes: g.shapes, connectors: [...g.connectors, ...g.riding, ...g.touched] };
  if (g.made) edited(reach);
  else {
    for (const id of g.connectors) drawConnector(id);
    drawOverlay();
  }
  land(g);
}

// A move carries its shapes, and the connectors between them, on a layer of
// their own above the picture: the browser shifts it without painting
// anything again. They go back to their places in the z-order at the end.
function lift(g) {
  g.lifted = true;
  const layer = $("drag-world");
  for (const id of g.shapes) layer.append(drawnShapes.get(id).el);
  for (const id of g.riding) layer.append(drawnConnectors.get(id).el);
}

function land(g) {
  if (!g.lifted) return;
  order($("shapes"), doc.shapeIds(), drawnShapes);
  order($("connectors"), doc.connectorIds(), drawnConnectors);
  $("drag-layer").style.transform = "";
}

function finishGesture(point) {
  const g = gesture;
  if (!g) return;
  if (frame) cancelAnimationFrame(frame);
  frame = 0;
  if (point && (g.point || g.kind === "marquee" || g.kind === "connect")) g.point = point;
  if (g.kind === "marquee") {
    gesture = null;
    finishMarquee(g);
  } else if (g.kind === "connect") {
    gesture = null;
    finishConnect(g);
  } else {
    if (g.point) step();
    gesture = null;
    if (g.kind === "move") finishMove(g);
    else {
      if (g.made) edited({ shapes: g.shapes, connectors: [...g.connectors, ...g.touched] });
      else drawOverlay();
    }
  }
}

function cancelGesture() {
  if (frame) cancelAnimationFrame(frame);
  frame = 0;
  const g = gesture;
  gesture = null;
  if (g?.made) {
    undoStep(g);
    // A move's shapes are drawn as they were; it changed only its connectors.
    if (g.kind !== "move") for (const id of g.shapes) drawShape(id);
    for (const id of g.connectors) drawConnector(id);
  }
  if (g?.routed) for (const id of g.touched) if (doc.hasConnector(id)) drawConnector(id);
  if (g?.lifted) land(g);
  $("marquee").setAttribute("visibility", "hidden");
  $("connect-preview").setAttribute("visibility", "hidden");
  drawOverlay();
}

function drawMarquee(a, b) {
  const el = $("marquee");
  el.setAttribute("visibility", "visible");
  setRect(el, [a[0], a[1], b[0], b[1]]);
}

function finishMarquee(g) {
  $("marquee").setAttribute("visibility", "hidden");
  const [a, b] = [g.start, g.point ?? g.start];
  const rect = [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[0], b[0]), Math.max(a[1], b[1])];
  const ids = rect[2] > rect[0] || rect[3] > rect[1] ? doc.marquee(rect) : [];
  if (!g.additive) selection = new Set();
  for (const id of ids) selection.add(id);
  drawOverlay();
  updateButtons();
}

// The shape under a point, its handles and body alike.
function shapeAt(p, px) {
  const hit = doc.hitTest(p, 4 * px);
  return hit.kind === "shape" || hit.kind === "handle" ? hit.id : null;
}

// The site of `id` nearest a point.
function nearestSite(id, p) {
  let best = null;
  for (const s of drawnShapes.get(id).geo.sites) {
    if (s.name === "perimeter") continue;
    const d = Math.hypot(s.point[0] - p[0], s.point[1] - p[1]);
    if (!best || d < best.d) best = { site: s.name, d };
  }
  return best?.site ?? "perimeter";
}

function drawConnect(p) {
  const g = gesture;
  const target = shapeAt(p, unitsPerPixel());
  g.target = target && target !== g.from.shape ? target : null;
  hover = g.target;
  const line = $("connect-preview");
  line.setAttribute("visibility", "visible");
  for (const [k, v] of Object.entries({ x1: g.start[0], y1: g.start[1], x2: p[0], y2: p[1] })) line.setAttribute(k, v);
  drawOverlay();
}

function finishConnect(g) {
  $("connect-preview").setAttribute("visibility", "hidden");
  const p = g.point;
  const px = unitsPerPixel();
  const target = p ? shapeAt(p, px) : null;
  if (!target || target === g.from.shape) {
    if (p) status("release over another shape to connect to it");
    drawOverlay();
    return;
  }
  const id = unusedId("c");
  const to = { shape: target, site: nearestSite(target, p) };
  if (attempt(() => doc.addConnector({ id, from: g.from, to, route: routeKind }))) {
    status("");
    edited();
  }
}

// The overlay's handle nearest the pointer within reach, if any.
function grabbed(p, px) {
  let best = null;
  for (const t of overlayTargets(px)) {
    const d = Math.hypot(t.x - p[0], t.y - p[1]) / px;
    // Glyphs are drawn on top and win a tie. A site is grabbed on its marker
    // only: on a small shape the rest of the body moves it.
    const rank = d - (t.kind === "glyph" ? 0.5 : 0);
    if (d <= (t.kind === "site" ? SITE_REACH : REACH) && (!best || rank < best.rank)) best = { ...t, rank };
  }
  return best;
}

// A move's straight connectors glued at both ends to moved shapes only
// shift with them; the others are redrawn from the document each frame. With
// orthogonal connectors in the document every moved shape is moved in the
// document each frame, since any of them may be in a route's way, and the
// connectors the library re-routes are redrawn.
function beginEditGesture(kind, p, extra = {}) {
  const shapes = extra.shapes ?? selectedShapes();
  const connectors = connectorsOf(shapes);
  const moved = new Set(shapes);
  let routed = false;
  for (const entry of drawnConnectors.values()) routed ||= entry.route === "orthogonal";
  const rides = (id) => {
    const entry = drawnConnectors.get(id);
    return entry.route === "straight" && entry.ends.every((e) => e && moved.has(e));
  };
  const riding = kind === "move" ? connectors.filter(rides) : [];
  const ridingSet = new Set(riding);
  const outside = connectors.filter((id) => !ridingSet.has(id));
  const anchors =
    kind !== "move" ? [] : routed ? shapes : shapes.filter((id) => [...(attached.get(id) ?? [])].some((c) => !ridingSet.has(c)));
  const job = { kind, start: p, shapes, connectors: outside, riding, anchors, shift: [0, 0], routed, rerouted: new Set(), touched: new Set() };
  startGesture({ ...job, ...extra });
}

const canvas = $("canvas");
canvas.addEventListener("pointerdown", (event) => {
  if (event.button !== 0 || gesture) return;
  closeLabelEditor(true);
  const p = diagramPoint(event);
  const px = unitsPerPixel();
  const handle = grabbed(p, px);
  if (handle?.kind === "glyph") {
    beginEditGesture("glyph", p, { id: handle.id, glyph: handle.glyph, shapes: [handle.id], hidesBox: true });
  } else if (handle?.kind === "site") {
    startGesture({ kind: "connect", start: [handle.x, handle.y], from: { shape: handle.id, site: handle.site }, target: null });
  } else if (handle?.kind === "resize") {
    const box = selectionBounds();
    beginEditGesture("resize", p, { box, fields: handle.fields });
  } else if (handle?.kind === "rotate") {
    const b = selectionBounds();
    beginEditGesture("rotate", p, { centre: [(b[0] + b[2]) / 2, (b[1] + b[3]) / 2], hidesBox: true });
  } else {
    const hit = doc.hitTest(p, 4 * px);
    const id = hit.kind === "none" ? null : hit.id;
    if (!id) {
      startGesture({ kind: "marquee", start: p, additive: event.shiftKey });
    } else if (event.shiftKey) {
      if (selection.has(id)) selection.delete(id);
      else selection.add(id);
    } else if (!selection.has(id)) {
      selection = new Set([id]);
    }
    if (id && hit.kind !== "connector" && selection.has(id)) beginEditGesture("move", p, { hidesBox: true, hidesHandles: true });
    drawOverlay();
    updateButtons();
  }
  if (gesture) {
    canvas.setPointerCapture(event.pointerId);
    event.preventDefault();
  }
});

canvas.addEventListener("pointermove", (event) => {
  if (gesture) return gestureTo(diagramPoint(event));
  // Sites show on the shape under the pointer, for connecting it.
  const over = shapeAt(diagramPoint(event), unitsPerPixel());
  if (over !== hover && !(over === null && hover && grabbed(diagramPoint(event), unitsPerPixel())?.kind === "site")) {
    hover = over;
    drawOverlay();
  }
});

canvas.addEventListener("pointerup", (event) => finishGesture(diagramPoint(event)));
canvas.addEventListener("pointercancel", cancelGesture);

// The label editor: an input over the shape's centre; Enter or leaving it
// keeps the text, Escape drops it.
let labelFor = null;

function openLabelEditor(id) {
  const [x, y] = screenPoint(...drawnShapes.get(id).label);
  const input = $("label-input");
  labelFor = id;
  input.value = doc.shape(id).label.text;
  input.style.left = `${x}px`;
  input.style.top = `${y}px`;
  input.hidden = false;
  input.focus();
  input.select();
}

function closeLabelEditor(keep) {
  const input = $("label-input");
  if (labelFor === null) return;
  const id = labelFor;
  labelFor = null;
  input.hidden = true;
  if (keep && doc.hasShape(id) && input.value !== doc.shape(id).label.text) {
    if (attempt(() => doc.setLabel(id, { text: input.value }))) edited();
  }
}

canvas.addEventListener("dblclick", (event) => {
  const id = shapeAt(diagramPoint(event), unitsPerPixel());
  if (id) openLabelEditor(id);
});
$("label-input").addEventListener("keydown", (event) => {
  if (event.key === "Enter") closeLabelEditor(true);
  else if (event.key === "Escape") closeLabelEditor(false);
  event.stopPropagation();
});
$("label-input").addEventListener("blur", () => closeLabelEditor(true));

// Zoom about the pointer.
canvas.addEventListener(
  "wheel",
  (event) => {
    event.preventDefault();
    const p = new DOMPoint(event.clientX, event.clientY).matrixTransform($("world").getScreenCTM().inverse());
    const k = Math.exp(Math.sign(event.deltaY) * 0.15);
    // The view's y runs the other way from the diagram's inside the flip.
    const vy = 2 * view.y + view.h - p.y;
    setView({ x: p.x - (p.x - view.x) * k, y: vy - (vy - view.y) * k, w: view.w * k, h: view.h * k });
  },
  { passive: false },
);

document.addEventListener("keydown", (event) => {
  if (event.target instanceof HTMLInputElement) return;
  const key = event.key.toLowerCase();
  const mod = event.ctrlKey || event.metaKey;
  if (mod && key === "z" && !event.shiftKey) undo();
  else if (mod && (key === "y" || (key === "z" && event.shiftKey))) redo();
  else if (key === "delete" || key === "backspace") removeSelection();
  else if (key === "escape") {
    if (gesture) cancelGesture();
    else {
      selection.clear();
      drawOverlay();
      updateButtons();
    }
  } else return;
  event.preventDefault();
});

// --- the palette -----------------------------------------------------------------
// Each entry drawn small by the engine; a click adds the shape in the middle
// of the view, a drag onto the page adds it where it is dropped.

function paletteIcon(name) {
  const icon = svg("svg", { viewBox: "-6 -6 112 112", "aria-hidden": "true" });
  const s = ps.create(name);
  try {
    if (s.initialize([0, 0, 100, 100])) {
      const g = svg("g", { transform: "matrix(1 0 0 -1 0 100)" });
      g.append(svg("path", { d: s.svgPath(), fill: "#cfe3f7", "fill-rule": "evenodd", stroke: "#1a4d80", "stroke-width": 5 }));
      icon.append(g);
    }
  } catch {
    // A shape the engine cannot draw at this size is listed by name only.
  } finally {
    s.delete();
  }
  return icon;
}

function fillPalette() {
  const items = catalog.map((entry) => {
    const item = document.createElement("div");
    item.className = "palette-item";
    item.dataset.shape = entry.name;
    item.title = `${entry.name} (${entry.class})`;
    const label = document.createElement("span");
    label.textContent = entry.name;
    item.append(paletteIcon(entry.name), label);
    return item;
  });
  $("palette").replaceChildren(...items);
}

let paletteDrag = null;
let cascade = 0;
$("palette").addEventListener("pointerdown", (event) => {
  const item = event.target.closest(".palette-item");
  if (!item || event.button !== 0) return;
  paletteDrag = { name: item.dataset.shape, x: event.clientX, y: event.clientY, moved: false };
  event.preventDefault();
});
const overCanvas = (event) => {
  const r = canvas.getBoundingClientRect();
  return event.clientX >= r.left && event.clientX <= r.right && event.clientY >= r.top && event.clientY <= r.bottom;
};
document.addEventListener("pointermove", (event) => {
  if (!paletteDrag) return;
  paletteDrag.moved ||= Math.hypot(event.clientX - paletteDrag.x, event.clientY - paletteDrag.y) > 4;
  canvas.classList.toggle("dropping", paletteDrag.moved && overCanvas(event));
});
document.addEventListener("pointerup", (event) => {
  const drag = paletteDrag;
  paletteDrag = null;
  canvas.classList.remove("dropping");
  if (!drag) return;
  if (!drag.moved) {
    // Clicked in turn, shapes step down and right so that none hides the last.
    const px = unitsPerPixel();
    const k = (cascade++ % 8) * 24 * px;
    addShape(drag.name, [Math.round(view.x + view.w / 2 + k), Math.round(view.y + view.h / 2 - k)]);
  }
  else if (overCanvas(event)) addShape(drag.name, diagramPoint(event));
});

// --- buttons ------------------------------------------------------------------------

$("undo").addEventListener("click", undo);
$("redo").addEventListener("click", redo);
$("delete").addEventListener("click", removeSelection);
$("fit").addEventListener("click", fit);
$("new").addEventListener("click", () => {
  replaceDocument(new ps.Diagram());
  writeUrl();
});
$("save").addEventListener("click", saveFile);
$("route").addEventListener("change", (event) => setRouteKind(event.target.value));
$("open-file").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  event.target.value = "";
  if (file) await openFile(file);
});
$("link-error-dismiss").addEventListener("click", () => linkError(""));
window.addEventListener("hashchange", () => {
  if (location.hash !== written) followLink();
});
window.addEventListener("resize", () => {
  measure();
  drawOverlay();
});

fillPalette();
setView(view);
await followLink();
document.body.dataset.ready = "true";
