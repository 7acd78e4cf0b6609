// The playground: one catalogue shape drawn as the gallery draws it, with its
// handles and its rectangle under the pointer. Every host call goes through
// the package. The URL keeps the shape, the rectangle, the construction bits
// and one call per gesture (its last one); a page opened on that URL replays
// them, ending each as a gesture ends.
import createPavlshape from "../pavlshape.js";

const SVG_NS = "http://www.w3.org/2000/svg";
const DEFAULT_RECT = [0, 0, 240, 160];
const HANDLE_PIXELS = 8; // reach of the rectangle's corner and edge handles
const SLIDER_STEPS = 1000; // a slider's resolution over its range
const KINDS = ["move", "line", "curve", "control"];

const $ = (id) => document.getElementById(id);
const ps = await createPavlshape();
const catalog = ps.catalog();
const byName = new Map(catalog.map((e) => [e.name, e]));

// name, straight, flip, rect (as first passed to Initialize), calls:
// ["d", glyph, x, y] drag, ["r", l, t, r, b] resize, ["s", letter, value] setter.
let state = null;
let shape = null;
let view = null; // viewBox in engine units: x, y, w, h
let gesture = null; // the pointer's or a slider's current job
let frame = 0; // the pending animation frame of a gesture, 0 when none
let written = ""; // the hash this page wrote last
let selected = false; // a click inside the shape selects it
let hover = null; // the pointer in engine coordinates, null when outside

// The command-line tool's hint has no meaning in a page.
function pageMessage(text) {
  return text.replace(/[;,]?\s*'pavlshape list' shows them all\.?/g, "").trim();
}

function status(text, error = false) {
  $("status").textContent = pageMessage(text);
  $("status").classList.toggle("error", error);
}

// Rounded for reading: four significant digits, never fewer integer digits.
function rounded(v) {
  if (!Number.isFinite(v) || Number.isInteger(v)) return String(v);
  if (Math.abs(v) < 1e-4) return String(Number(v.toPrecision(4)));
  const digits = Math.min(8, Math.max(0, 3 - Math.floor(Math.log10(Math.abs(v)))));
  return String(Number(v.toFixed(digits)));
}

// --- state and the URL ----------------------------------------------------

function callText(c) {
  return c[0] + c.slice(1).join(",");
}

// Commas and semicolons are legal in a fragment; only what the parameter
// parser would misread is escaped.
const escapeValue = (text) => text.replace(/[%&+#=\s]/g, encodeURIComponent);

function encode(s) {
  const parts = [`shape=${encodeURIComponent(s.name)}`, `rect=${s.rect.join(",")}`];
  if (s.straight) parts.push("straight=1");
  if (s.flip) parts.push("flip=1");
  if (s.calls.length) parts.push(`calls=${escapeValue(s.calls.map(callText).join(";"))}`);
  return "#" + parts.join("&");
}

function decode(hash) {
  const params = new URLSearchParams(hash.replace(/^#/, ""));
  const name = params.get("shape") ?? "arrow-right";
  const rect = (params.get("rect") ?? DEFAULT_RECT.join(",")).split(",").map(Number);
  const calls = (params.get("calls") ?? "")
    .split(";")
    .filter((t) => t.length > 1)
    .map((t) => {
      const kind = t[0];
      const args = t.slice(1).split(",");
      if (kind === "s") return ["s", args[0], Number(args[1])];
      return [kind, ...args.map(Number)];
    });
  return { name, rect, straight: params.get("straight") === "1", flip: params.get("flip") === "1", calls };
}

function writeUrl() {
  written = encode(state);
  history.replaceState(null, "", written);
}

// One call on the shape, as recorded.
function apply(target, c) {
  if (c[0] === "d") target.drag(c[1], [c[2], c[3]]);
  else if (c[0] === "r") target.resize(c.slice(1));
  else if (c[0] === "s") {
    target.set(c[1], c[2]);
    target.finishSetters(); // setters do not render; a host re-renders to show them
  } else throw new Error(`unknown call '${callText(c)}' in the link`);
}

// The end of a gesture: the engine's hit squares move to where the handles
// are drawn, so the next press finds them there. A session without endDrag
// gets the same from a render at the current rectangle.
function endOfGesture(target) {
  if (typeof target.endDrag === "function") {
    target.endDrag();
  } else {
    const r = target.rect();
    target.resize([r.left, r.top, r.right, r.bottom]);
  }
}

// A shape built from a state; throws at the first call that fails, with the
// shape so far in `error.shape`.
function build(next) {
  const s = ps.create(/^-?\d+$/.test(next.name) ? Number(next.name) : next.name, {
    straight: next.straight,
    flipHonour: next.flip,
  });
  const done = [];
  try {
    if (!s.initialize(next.rect)) throw new Error(`Initialize refused the rectangle ${next.rect.join(",")}`);
    for (const c of next.calls) {
      apply(s, c);
      endOfGesture(s);
      done.push(c);
    }
  } catch (e) {
    e.shape = s;
    e.done = done;
    throw e;
  }
  return s;
}

// A link that cannot be followed stays named on the page, with the reason,
// until the user dismisses it or follows another one.
function linkError(link, message) {
  const box = $("link-error");
  box.hidden = !message;
  if (message) {
    $("link-error-text").textContent = `This link could not be followed: ${pageMessage(message)}`;
    $("link-error-link").textContent = link;
  }
}

// Builds the shape from a state. `link` is the followed link, when there is
// one: if it fails, the address bar keeps it, beside the page's message.
function load(next, link = null) {
  cancelGesture();
  if (shape) shape.delete();
  shape = null;
  let failure = null;
  try {
    shape = build(next);
    state = { ...next, name: shape.name, calls: [...next.calls] };
  } catch (e) {
    failure = e.message;
    if (e.shape?.initialized) {
      shape = e.shape;
      state = { ...next, name: shape.name, calls: e.done };
    } else {
      e.shape?.delete();
      shape = ps.create(byName.has(next.name) ? next.name : "arrow-right", { straight: next.straight, flipHonour: next.flip });
      state = { name: shape.name, rect: [...DEFAULT_RECT], straight: next.straight, flip: next.flip, calls: [] };
      shape.initialize(state.rect);
    }
  }
  // A followed link's failure is told once, in the banner that stays.
  status(link === null ? failure ?? "" : "", link === null && failure !== null);
  if (link !== null) linkError(link, failure);
  $("straight").checked = state.straight;
  $("flip").checked = state.flip;
  selectInList(state.name);
  describeStraightForm();
  buildAdjustments();
  view = null;
  selected = false;
  draw();
  if (failure === null || link === null) writeUrl();
  else written = location.hash;
}

// What the "straight form" overlay shows for this shape: most curves are
// flattened, but some shapes' straight form is the polygon through their
// Bezier control points. Found from the shape itself: every vertex of the
// straight form is one of the curve's nodes.
function describeStraightForm() {
  const twin = ps.create(state.name, { flipHonour: state.flip });
  let text = "straight form (the outline has no curves)";
  if (twin.initialize(DEFAULT_RECT) && twin.curve()) {
    const nodes = twin.nodes();
    const flags = twin.flags();
    const anchors = new Set();
    const controls = new Set();
    for (let i = 0; i < twin.midpointsStart(); ++i) {
      (flags[i] >> 6 === 3 ? controls : anchors).add(`${nodes[2 * i]} ${nodes[2 * i + 1]}`);
    }
    const vertices = [...twin.straightPath().matchAll(/(-?\d+) (-?\d+)/g)].map((m) => `${m[1]} ${m[2]}`);
    const polygon =
      vertices.every((v) => anchors.has(v) || controls.has(v)) && vertices.some((v) => controls.has(v) && !anchors.has(v));
    text = polygon ? "straight form: polygon through the control points" : "straight form: curves flattened";
  }
  twin.delete();
  $("straight-form-label").textContent = text;
}

// --- drawing --------------------------------------------------------------

function svg(tag, attrs = {}) {
  const el = document.createElementNS(SVG_NS, tag);
  for (const [k, v] of Object.entries(attrs)) el.setAttribute(k, v);
  return el;
}

function normalised(r) {
  return {
    x: Math.min(r.left, r.right),
    y: Math.min(r.top, r.bottom),
    w: Math.abs(r.right - r.left),
    h: Math.abs(r.bottom - r.top),
  };
}

function setRect(el, r) {
  const n = normalised(r);
  el.setAttribute("x", n.x);
  el.setAttribute("y", n.y);
  el.setAttribute("width", n.w);
  el.setAttribute("height", n.h);
}

// The bounds of the rectangle, the container, the nodes and the glyphs.
function extent(g) {
  let x0 = Infinity;
  let y0 = Infinity;
  let x1 = -Infinity;
  let y1 = -Infinity;
  const add = (x, y) => {
    x0 = Math.min(x0, x);
    y0 = Math.min(y0, y);
    x1 = Math.max(x1, x);
    y1 = Math.max(y1, y);
  };
  for (const r of [g.rect, g.container]) {
    add(r.left, r.top);
    add(r.right, r.bottom);
  }
  for (let i = 0; i < g.nodes.length; i += 2) add(g.nodes[i], g.nodes[i + 1]);
  for (const p of g.glyphs) add(p.x, p.y);
  return { x0, y0, x1, y1 };
}

// The view covers the extent with room to drag.
function fitView(e) {
  const side = Math.max(e.x1 - e.x0, e.y1 - e.y0, 1);
  const margin = side * 0.35 + 10;
  return { x: e.x0 - margin, y: e.y0 - margin, w: e.x1 - e.x0 + 2 * margin, h: e.y1 - e.y0 + 2 * margin };
}

const outside = (e, v) => e.x0 < v.x || e.y0 < v.y || e.x1 > v.x + v.w || e.y1 > v.y + v.h;

// Handles of the host rectangle: which of left, top, right, bottom each moves.
function rectHandles(r) {
  const mx = (r.left + r.right) / 2;
  const my = (r.top + r.bottom) / 2;
  return [
    { fields: [0, 1], x: r.left, y: r.top },
    { fields: [2, 1], x: r.right, y: r.top },
    { fields: [2, 3], x: r.right, y: r.bottom },
    { fields: [0, 3], x: r.left, y: r.bottom },
    { fields: [0], x: r.left, y: my },
    { fields: [2], x: r.right, y: my },
    { fields: [1], x: mx, y: r.top },
    { fields: [3], x: mx, y: r.bottom },
  ];
}

// The shape's geometry in the typed reads, which cost far less than toJSON
// on a shape of a thousand nodes.
function geometry() {
  return {
    rect: shape.rect(),
    container: shape.container(),
    nodes: shape.nodes(),
    flags: shape.flags(),
    subpaths: shape.subpaths(),
    glyphs: shape.glyphs(),
    curve: shape.curve(),
  };
}

// Draws the shape. During a gesture only the picture and the small tables
// follow; the node table waits for the gesture's end.
function draw() {
  const g = geometry();
  const e = extent(g);
  if (!view || (!gesture && outside(e, view))) view = fitView(e);
  const canvas = $("canvas");
  canvas.setAttribute("viewBox", `${view.x} ${view.y} ${view.w} ${view.h}`);
  // y' = (y0 + y1) - y maps the view onto itself, upside down: y points up.
  $("flip-y").setAttribute("transform", `matrix(1 0 0 -1 0 ${2 * view.y + view.h})`);
  setRect($("frame"), g.rect);
  setRect($("container"), g.container);

  // Consecutive subpaths of one style in one path, so even-odd holes stay
  // holes; closed ones filled (darker with the attribute bit), open ones stroked.
  const paths = [];
  for (let i = 0; i < g.subpaths.length; ) {
    const first = g.subpaths[i];
    let j = i;
    while (j < g.subpaths.length && g.subpaths[j].closed === first.closed && g.subpaths[j].attribute === first.attribute) ++j;
    const d = shape.svgPathRange(i, j - i);
    i = j;
    if (!d) continue;
    const attribute = first.attribute === 1;
    paths.push(
      svg("path", {
        class: `outline${first.closed ? "" : " open"}${attribute ? " attribute" : ""}`,
        d,
        fill: first.closed ? (attribute ? "#5b8cc0" : "#cfe3f7") : "none",
        "fill-rule": "evenodd",
        stroke: !first.closed && attribute ? "#0d3a66" : "#1a4d80",
        "stroke-width": !first.closed && attribute ? 3 : 1.5,
        "stroke-linejoin": "round",
        "vector-effect": "non-scaling-stroke",
      }),
    );
  }
  $("outline").replaceChildren(...paths);

  $("flattened").setAttribute("d", $("show-flattened").checked ? shape.straightPath() : "");
  // Each control point joined to the anchor it belongs to.
  let lines = "";
  const dots = [];
  const px = view.w / canvas.clientWidth || 1;
  if ($("show-controls").checked && g.curve) {
    for (const sp of g.subpaths) {
      for (let i = sp.firstNode; i < sp.firstNode + sp.nodeCount; ++i) {
        if (g.flags[i] >> 6 !== 3) continue;
        const after = i > sp.firstNode && g.flags[i - 1] >> 6 !== 3;
        const a = after ? i - 1 : i + 1;
        const [x, y] = [g.nodes[2 * i], g.nodes[2 * i + 1]];
        lines += ` M${g.nodes[2 * a]} ${g.nodes[2 * a + 1]} L${x} ${y}`;
        dots.push(svg("circle", { cx: x, cy: y, r: 2.5 * px }));
      }
    }
  }
  $("control-lines").setAttribute("d", lines.trim());
  $("control-points").replaceChildren(...dots);

  // Selection (a click inside the filled area) shows the tight bounds.
  const selection = $("selection");
  selection.setAttribute("visibility", selected ? "visible" : "hidden");
  if (selected) setRect(selection, shape.bounds() ?? g.rect);
  const sites = [];
  if ($("show-sites").checked) {
    for (const site of shape.sites() ?? []) {
      const dot = svg("circle", { class: "site", "data-site": site.name, cx: site.x, cy: site.y, r: 3.5 * px, fill: "#1967d2", stroke: "#fff" });
      dot.append(svg("title"));
      dot.firstChild.textContent = `${site.name} ${site.x}, ${site.y}`;
      sites.push(dot);
    }
  }
  $("sites").replaceChildren(...sites);
  drawConnector();

  const hs = 6 * px;
  $("rect-handles").replaceChildren(
    ...rectHandles(g.rect).map((h) =>
      svg("rect", { class: "rect-handle", x: h.x - hs / 2, y: h.y - hs / 2, width: hs, height: hs, "vector-effect": "non-scaling-stroke" }),
    ),
  );
  // Colours inline, so that a copied picture keeps them without the page's CSS.
  $("glyphs").replaceChildren(
    ...g.glyphs.map((p, i) => {
      const active = gesture?.glyph === i;
      return svg("rect", {
        class: `glyph${active ? " active" : ""}`,
        "data-glyph": i,
        x: p.x - 5,
        y: p.y - 5,
        width: 10,
        height: 10,
        fill: active ? "#ff9800" : "#ffd54f",
        stroke: "#6d4c00",
        "vector-effect": "non-scaling-stroke",
      });
    }),
  );

  readout(g);
}

function cell(text) {
  const td = document.createElement("td");
  td.textContent = text;
  return td;
}

// A number cell: rounded to read, the exact value in its title.
function numberCell(v) {
  const td = cell(rounded(v));
  td.title = String(v);
  td.dataset.value = String(v);
  return td;
}

function sliderStep(a) {
  const range = a.max - a.min;
  return range > 0 ? 10 ** Math.floor(Math.log10(range / SLIDER_STEPS)) : 1;
}

// A slider's value, rounded to its step, so that the link stays short.
function sliderValue(slider, step) {
  const decimals = Math.max(0, -Math.round(Math.log10(step)));
  return Number(Number(slider.value).toFixed(decimals));
}

// The adjustment rows and their sliders, once per shape; draw() updates the
// values in place so that a slider being dragged is never replaced.
function buildAdjustments() {
  const body = $("adjustments").tBodies[0];
  const rows = [];
  for (const [letter, a] of Object.entries(shape.adjustments())) {
    const tr = document.createElement("tr");
    tr.dataset.letter = letter;
    const step = sliderStep(a);
    const slider = document.createElement("input");
    Object.assign(slider, { type: "range", min: a.min, max: a.max, step, value: a.value });
    slider.setAttribute("aria-label", `${letter} adjustment`);
    slider.addEventListener("input", () => {
      if (!gesture) startGesture({ slider });
      gestureTo(["s", letter, sliderValue(slider, step)]);
    });
    slider.addEventListener("change", finishGesture);
    const control = document.createElement("td");
    control.append(slider);
    tr.append(cell(letter), numberCell(a.value), numberCell(a.min), numberCell(a.max), control);
    rows.push(tr);
  }
  if (!rows.length) {
    const tr = document.createElement("tr");
    tr.append(cell("none"));
    rows.push(tr);
  }
  body.replaceChildren(...rows);
}

function readout(g) {
  const entry = shape.entry;
  const n = state.calls.length;
  $("title").textContent = `${entry.name} · ${entry.class} · type ${entry.type} · ${entry.family}.h · ${n} ${n === 1 ? "call" : "calls"} in the link`;
  for (const [letter, a] of Object.entries(shape.adjustments())) {
    const tr = $("adjustments").querySelector(`tr[data-letter="${letter}"]`);
    tr.children[1].replaceWith(numberCell(a.value));
    const slider = tr.querySelector("input");
    if (gesture?.slider !== slider) slider.value = a.value;
  }

  const glyphs = [];
  g.glyphs.forEach((p, i) => {
    const axes = p.axes.length ? p.axes : [null];
    axes.forEach((a, k) => {
      const tr = document.createElement("tr");
      tr.dataset.glyph = i;
      tr.dataset.axis = a ? k : "";
      tr.append(cell(k === 0 ? i : ""), cell(k === 0 ? `${p.x}, ${p.y}` : ""), cell(a ? k : "-"));
      tr.append(a ? numberCell(a.percent) : cell(""), a ? numberCell(a.min) : cell(""), a ? numberCell(a.max) : cell(""));
      glyphs.push(tr);
    });
  });
  $("glyph-table").tBodies[0].replaceChildren(...glyphs);

  const r = g.rect;
  const c = g.container;
  $("rects").textContent = `rect ${r.left}, ${r.top}, ${r.right}, ${r.bottom} · container ${c.left}, ${c.top}, ${c.right}, ${c.bottom}`;

  const nodes = $("nodes");
  nodes.classList.toggle("stale", gesture !== null);
  if (gesture === null) nodeRows(g);
}

// The node table shows the rows in view and a margin around them, with
// spacers of the rows' height for the rest: a straight-form curve has
// thousands of nodes, and laying out every row costs far more than a frame.
const NODE_MARGIN = 40; // rows drawn beyond the visible ones on either side
let nodeData = null; // nodes, flags and midpoint start of the shape as last drawn
let rowHeight = 0; // a node row's height in CSS pixels, once measured
let nodeFrame = 0;

function nodeRows(g) {
  nodeData = { nodes: g.nodes, flags: g.flags, midpoints: shape.midpointsStart() };
  renderNodeWindow();
}

function nodeRow(i) {
  const f = nodeData.flags[i];
  const continuity = ["cusp", "smooth"][(f >> 4) & 3] ?? "other";
  const cells = [i, nodeData.nodes[2 * i], nodeData.nodes[2 * i + 1], KINDS[f >> 6], continuity, f & 8 ? "yes" : "", (f >> 1) & 1];
  cells.push("0x" + f.toString(16).padStart(2, "0"));
  // Numbers and fixed words only: nothing to escape.
  return `<tr${i >= nodeData.midpoints ? ' class="midpoint"' : ""}><td>${cells.join("</td><td>")}</td></tr>`;
}

const spacer = (rows) => (rows > 0 ? `<tr class="spacer" style="height: ${rows * rowHeight}px"><td colspan="8"></td></tr>` : "");

function renderNodeWindow() {
  nodeFrame = 0;
  if (!nodeData) return;
  const body = $("nodes").tBodies[0];
  const count = nodeData.flags.length;
  let first = 0;
  let last = Math.min(count, 2 * NODE_MARGIN);
  if (rowHeight > 0) {
    // The part of the table inside both the read-out's box and the window.
    const box = $("readout").getBoundingClientRect();
    const top = body.getBoundingClientRect().top;
    const from = Math.max(box.top, 0) - top;
    const to = Math.min(box.bottom, window.innerHeight) - top;
    first = Math.max(0, Math.min(count, Math.floor(from / rowHeight) - NODE_MARGIN));
    last = Math.max(first, Math.min(count, Math.ceil(to / rowHeight) + NODE_MARGIN));
  }
  const rows = [];
  for (let i = first; i < last; ++i) rows.push(nodeRow(i));
  body.innerHTML = spacer(first) + rows.join("") + spacer(count - last);
  if (rowHeight === 0 && last > first) {
    rowHeight = body.querySelector("tr:not(.spacer)").getBoundingClientRect().height;
    if (rowHeight > 0 && last < count) renderNodeWindow();
  }
}

function scheduleNodeWindow() {
  if (!nodeFrame) nodeFrame = requestAnimationFrame(renderNodeWindow);
}
$("readout").addEventListener("scroll", scheduleNodeWindow, { passive: true });
window.addEventListener("scroll", scheduleNodeWindow, { passive: true });
window.addEventListener("resize", scheduleNodeWindow);

// The demo connector: from the pointer to where the ray from the
// rectangle's centre through it leaves the outline.
function drawConnector() {
  const group = $("connector");
  const end = hover && $("show-connector").checked && !gesture && shape.subpaths().length ? shape.perimeterPoint(hover) : null;
  group.setAttribute("visibility", end ? "visible" : "hidden");
  if (!end) return;
  const line = $("connector-line");
  line.setAttribute("x1", hover[0]);
  line.setAttribute("y1", hover[1]);
  line.setAttribute("x2", end.x);
  line.setAttribute("y2", end.y);
  const dot = $("connector-end");
  dot.setAttribute("cx", end.x);
  dot.setAttribute("cy", end.y);
  dot.setAttribute("r", 3 * (view.w / $("canvas").clientWidth || 1));
}

// --- gestures -------------------------------------------------------------
// A gesture (a pointer drag or a slider's travel) applies its moves at most
// once a frame, and its last call goes into the link when it ends.

function startGesture(job) {
  gesture = { ...job, next: null, applied: null, call: null };
}

function gestureTo(call) {
  gesture.next = call;
  if (!frame) frame = requestAnimationFrame(step);
}

function step() {
  frame = 0;
  const c = gesture?.next;
  if (!c || (gesture.applied && callText(c) === callText(gesture.applied))) return;
  gesture.applied = c;
  try {
    apply(shape, c);
    gesture.call = c;
    status("");
  } catch (e) {
    status(e.message, true);
  }
  draw();
}

function finishGesture() {
  if (!gesture) return;
  if (frame) cancelAnimationFrame(frame);
  step();
  const { call } = gesture;
  gesture = null;
  if (call) {
    endOfGesture(shape);
    state.calls.push(call);
    writeUrl();
  }
  draw();
}

function cancelGesture() {
  if (frame) cancelAnimationFrame(frame);
  frame = 0;
  gesture = null;
}

// --- the pointer ----------------------------------------------------------

// The pointer in engine coordinates, rounded to the integers the engine takes.
function enginePoint(event) {
  const m = $("flip-y").getScreenCTM().inverse();
  const p = new DOMPoint(event.clientX, event.clientY).matrixTransform(m);
  return [Math.round(p.x), Math.round(p.y)];
}

function pickHandle(point) {
  const reach = HANDLE_PIXELS * (view.w / $("canvas").clientWidth);
  let best = null;
  for (const h of rectHandles(shape.rect())) {
    const d = Math.hypot(h.x - point[0], h.y - point[1]);
    if (d <= reach && (!best || d < best.d)) best = { ...h, d };
  }
  // Edges anywhere along their length, not only at the middle handle.
  if (!best) {
    const r = shape.rect();
    const within = (v, a, b) => v >= Math.min(a, b) - reach && v <= Math.max(a, b) + reach;
    if (Math.abs(point[0] - r.left) <= reach && within(point[1], r.top, r.bottom)) best = { fields: [0] };
    else if (Math.abs(point[0] - r.right) <= reach && within(point[1], r.top, r.bottom)) best = { fields: [2] };
    else if (Math.abs(point[1] - r.top) <= reach && within(point[0], r.left, r.right)) best = { fields: [1] };
    else if (Math.abs(point[1] - r.bottom) <= reach && within(point[0], r.left, r.right)) best = { fields: [3] };
  }
  return best;
}

// The call a pointer gesture makes for a point.
function pointerCall(point) {
  if (gesture.glyph !== undefined) return ["d", gesture.glyph, point[0], point[1]];
  // The dragged edge follows the pointer, past the opposite one too: the
  // rectangle is passed as is, mirrored, not normalised.
  const next = [...gesture.rect];
  for (const f of gesture.fields) next[f] = f % 2 === 0 ? point[0] : point[1];
  return ["r", ...next];
}

const canvas = $("canvas");
canvas.addEventListener("pointerdown", (event) => {
  if (event.button !== 0 || gesture) return;
  const point = enginePoint(event);
  hover = point;
  const glyph = shape.hitGlyph(point);
  if (glyph >= 0) {
    startGesture({ glyph });
  } else {
    const handle = pickHandle(point);
    if (!handle) {
      // Elsewhere a click selects the shape when it is inside the filled area.
      selected = shape.subpaths().length > 0 && shape.contains(point);
      draw();
      return;
    }
    const r = shape.rect();
    startGesture({ fields: handle.fields, rect: [r.left, r.top, r.right, r.bottom] });
  }
  canvas.setPointerCapture(event.pointerId);
  event.preventDefault();
  draw();
});

canvas.addEventListener("pointermove", (event) => {
  const point = enginePoint(event);
  hover = point;
  if (gesture && gesture.slider === undefined) gestureTo(pointerCall(point));
  else if (!gesture) drawConnector();
});

canvas.addEventListener("pointerup", (event) => {
  if (!gesture || gesture.slider !== undefined) return;
  hover = enginePoint(event);
  // A press and release without a move leaves the shape as it is.
  if (gesture.next) gesture.next = pointerCall(hover);
  finishGesture();
});
canvas.addEventListener("pointercancel", () => {
  if (gesture && gesture.slider === undefined) finishGesture();
});
canvas.addEventListener("pointerleave", () => {
  if (gesture) return;
  hover = null;
  drawConnector();
});

// --- the shape list and the toggles ---------------------------------------

function fillList(filter) {
  const list = $("shape-list");
  const f = filter.trim().toLowerCase();
  const matches = catalog.filter((e) => !f || e.name.includes(f) || String(e.type).startsWith(f));
  list.replaceChildren(
    ...matches.map((e) => {
      const o = document.createElement("option");
      o.value = e.name;
      o.textContent = `${e.name} (${e.type})`;
      return o;
    }),
  );
  $("search-note").textContent = matches.length ? "" : `no shape matches '${filter.trim()}'`;
  return matches;
}

function selectInList(name) {
  const list = $("shape-list");
  if (![...list.options].some((o) => o.value === name)) {
    $("search").value = "";
    fillList("");
  }
  list.value = name;
}

$("search").addEventListener("input", () => fillList($("search").value));
$("search").addEventListener("keydown", (event) => {
  if (event.key !== "Enter") return;
  const matches = fillList($("search").value);
  if (matches.length) load({ ...state, name: matches[0].name, rect: [...DEFAULT_RECT], calls: [] });
});
$("shape-list").addEventListener("change", () => {
  load({ ...state, name: $("shape-list").value, rect: [...DEFAULT_RECT], calls: [] });
});
// The construction bits need a new object; the calls are replayed on it.
$("straight").addEventListener("change", () => load({ ...state, straight: $("straight").checked }));
$("flip").addEventListener("change", () => load({ ...state, flip: $("flip").checked }));
for (const id of ["show-controls", "show-flattened", "show-sites", "show-connector"]) $(id).addEventListener("change", draw);
$("reset").addEventListener("click", () => load({ ...state, rect: [...DEFAULT_RECT], calls: [] }));
$("link-error-dismiss").addEventListener("click", () => linkError("", null));

async function copy(text, what) {
  try {
    await navigator.clipboard.writeText(text);
    status(`copied ${what} (${text.length} characters)`);
  } catch (e) {
    status(`cannot copy ${what}: ${e.message}`, true);
  }
}

// The JSON of the link's calls on a fresh shape: what the tool prints for them.
$("copy-json").addEventListener("click", () => {
  const fresh = build(state);
  const text = JSON.stringify(fresh.toJSON(), null, 2) + "\n";
  fresh.delete();
  copy(text, "JSON");
});
$("copy-svg").addEventListener("click", () => {
  const picture = $("canvas").cloneNode(true);
  picture.removeAttribute("id");
  picture.querySelector("#rect-handles").remove();
  copy('<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(picture) + "\n", "SVG");
});

window.addEventListener("hashchange", () => {
  if (location.hash !== written) load(decode(location.hash), location.hash);
});

fillList("");
load(decode(location.hash), location.hash);
document.body.dataset.ready = "true";
