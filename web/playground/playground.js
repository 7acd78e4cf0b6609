// The playground: one catalogue shape drawn as the gallery draws it, with its
// handles and its rectangle under the pointer. Every host call goes through
// the package; the page keeps the calls (and the shape, rectangle and
// construction bits) in the URL, and a page opened on that URL replays them.
import createPavlshape from "../pavlshape.js";

const SVG_NS = "http://www.w3.org/2000/svg";
const DEFAULT_RECT = [0, 0, 240, 160];
const HANDLE_PIXELS = 8; // reach of the rectangle's corner and edge handles

const $ = (id) => document.getElementById(id);
const ps = await createPavlshape();
const catalog = ps.catalog();
const byName = new Map(catalog.map((e) => [e.name, e]));

// name, straight, flip, rect (as first passed to Initialize), calls:
// ["d", glyph, x, y] drag, ["r", l, t, r, b] resize, ["s", letter, value] setter.
let state = null;
let shape = null;
let view = null; // viewBox in engine units: x, y, w, h
let gesture = null; // the pointer's current job
let written = ""; // the hash this page wrote last
let selected = false; // a click inside the shape selects it
let hover = null; // the pointer in engine coordinates while no gesture runs

function status(text, error = false) {
  $("status").textContent = text;
  $("status").classList.toggle("error", error);
}

// --- state and the URL ----------------------------------------------------

function callText(c) {
  return c[0] + c.slice(1).join(",");
}

function encode(s) {
  const parts = [`shape=${encodeURIComponent(s.name)}`, `rect=${s.rect.join(",")}`];
  if (s.straight) parts.push("straight=1");
  if (s.flip) parts.push("flip=1");
  if (s.calls.length) parts.push(`calls=${encodeURIComponent(s.calls.map(callText).join(";"))}`);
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
function apply(c) {
  if (c[0] === "d") shape.drag(c[1], [c[2], c[3]]);
  else if (c[0] === "r") shape.resize(c.slice(1));
  else if (c[0] === "s") {
    shape.set(c[1], c[2]);
    shape.finishSetters(); // setters do not render; a host re-renders to show them
  } else throw new Error(`unknown call '${callText(c)}' in the link`);
}

// Builds the shape from a state; a call that fails stops the replay there.
function load(next) {
  if (shape) shape.delete();
  shape = null;
  state = { ...next, calls: [] };
  try {
    shape = ps.create(/^-?\d+$/.test(next.name) ? Number(next.name) : next.name, {
      straight: next.straight,
      flipHonour: next.flip,
    });
    state.name = shape.name;
    if (!shape.initialize(next.rect)) {
      throw new Error(`Initialize refused the rectangle ${next.rect.join(",")}`);
    }
    status("");
    for (const c of next.calls) {
      apply(c);
      state.calls.push(c);
    }
  } catch (e) {
    status(e.message, true);
    if (!shape || !shape.initialized) {
      if (shape) shape.delete();
      shape = ps.create(byName.has(state.name) ? state.name : "arrow-right", { straight: next.straight, flipHonour: next.flip });
      state = { name: shape.name, rect: [...DEFAULT_RECT], straight: next.straight, flip: next.flip, calls: [] };
      shape.initialize(state.rect);
    }
  }
  $("straight").checked = state.straight;
  $("flip").checked = state.flip;
  selectInList(state.name);
  view = null;
  selected = false;
  draw();
  writeUrl();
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

// The view covers the rectangle, the outline and the glyphs with room to drag.
function fitView(json) {
  const xs = [];
  const ys = [];
  const add = (x, y) => {
    xs.push(x);
    ys.push(y);
  };
  for (const r of [json.rect, json.container]) {
    add(r.left, r.top);
    add(r.right, r.bottom);
  }
  for (const n of json.nodes) add(n.x, n.y);
  for (const g of json.glyphs) add(g.x, g.y);
  const x0 = Math.min(...xs);
  const y0 = Math.min(...ys);
  const side = Math.max(Math.max(...xs) - x0, Math.max(...ys) - y0, 1);
  const margin = side * 0.35 + 10;
  return { x: x0 - margin, y: y0 - margin, w: Math.max(...xs) - x0 + 2 * margin, h: Math.max(...ys) - y0 + 2 * margin };
}

function outside(json, v) {
  const pts = [...json.nodes, ...json.glyphs];
  return pts.some((p) => p.x < v.x || p.y < v.y || p.x > v.x + v.w || p.y > v.y + v.h);
}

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

function draw() {
  const json = shape.toJSON();
  if (!view || (!gesture && outside(json, view))) view = fitView(json);
  const canvas = $("canvas");
  canvas.setAttribute("viewBox", `${view.x} ${view.y} ${view.w} ${view.h}`);
  // y' = (y0 + y1) - y maps the view onto itself, upside down: y points up.
  $("flip-y").setAttribute("transform", `matrix(1 0 0 -1 0 ${2 * view.y + view.h})`);
  setRect($("frame"), json.rect);
  setRect($("container"), json.container);

  // Consecutive subpaths of one style in one path, so even-odd holes stay
  // holes; closed ones filled (darker with the attribute bit), open ones stroked.
  const outline = $("outline");
  outline.replaceChildren();
  const subpaths = shape.subpaths();
  for (let i = 0; i < subpaths.length; ) {
    const first = subpaths[i];
    let j = i;
    while (j < subpaths.length && subpaths[j].closed === first.closed && subpaths[j].attribute === first.attribute) ++j;
    const d = shape.svgPathRange(i, j - i);
    i = j;
    if (!d) continue;
    const attribute = first.attribute === 1;
    outline.append(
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

  $("flattened").setAttribute("d", $("show-flattened").checked ? shape.straightPath() : "");
  // Each control point joined to the anchor it belongs to.
  let lines = "";
  const dots = $("control-points");
  dots.replaceChildren();
  const px = view.w / canvas.clientWidth || 1;
  if ($("show-controls").checked && json.curve) {
    for (const sp of json.subpaths) {
      for (let i = sp.first_node; i < sp.first_node + sp.node_count; ++i) {
        const n = json.nodes[i];
        if (n.kind !== "control") continue;
        const after = i > sp.first_node && json.nodes[i - 1].kind !== "control";
        const anchor = after ? json.nodes[i - 1] : json.nodes[i + 1];
        lines += ` M${anchor.x} ${anchor.y} L${n.x} ${n.y}`;
        dots.append(svg("circle", { cx: n.x, cy: n.y, r: 2.5 * px }));
      }
    }
  }
  $("control-lines").setAttribute("d", lines.trim());

  // Selection (a click inside the filled area) shows the tight bounds.
  const selection = $("selection");
  selection.setAttribute("visibility", selected ? "visible" : "hidden");
  if (selected) setRect(selection, json.bounds ?? json.rect);
  const sites = $("sites");
  sites.replaceChildren();
  if ($("show-sites").checked) {
    for (const site of json.sites ?? []) {
      const dot = svg("circle", { class: "site", "data-site": site.name, cx: site.x, cy: site.y, r: 3.5 * px });
      dot.append(svg("title"));
      dot.firstChild.textContent = `${site.name} ${site.x}, ${site.y}`;
      sites.append(dot);
    }
  }
  drawConnector();

  const handles = $("rect-handles");
  handles.replaceChildren();
  const hs = 6 * px;
  for (const h of rectHandles(json.rect)) {
    handles.append(svg("rect", { class: "rect-handle", x: h.x - hs / 2, y: h.y - hs / 2, width: hs, height: hs, "vector-effect": "non-scaling-stroke" }));
  }
  const glyphs = $("glyphs");
  glyphs.replaceChildren();
  json.glyphs.forEach((g, i) => {
    const active = gesture?.glyph === i;
    glyphs.append(svg("rect", { class: `glyph${active ? " active" : ""}`, "data-glyph": i, x: g.x - 5, y: g.y - 5, width: 10, height: 10, "vector-effect": "non-scaling-stroke" }));
  });

  readout(json);
}

function cell(text) {
  const td = document.createElement("td");
  td.textContent = text;
  return td;
}

function readout(json) {
  $("title").textContent = `${json.name} · ${json.class} · type ${json.type} · ${json.family}.h · ${json.calls.length} calls`;
  const adjustments = $("adjustments").tBodies[0];
  adjustments.replaceChildren();
  for (const [letter, a] of Object.entries(json.adjustments)) {
    const tr = document.createElement("tr");
    tr.dataset.letter = letter;
    const slider = document.createElement("input");
    Object.assign(slider, { type: "range", min: a.min, max: a.max, step: "any", value: a.value });
    slider.setAttribute("aria-label", `${letter} adjustment`);
    slider.addEventListener("change", () => record(["s", letter, Number(slider.value)]));
    const control = document.createElement("td");
    control.append(slider);
    tr.append(cell(letter), cell(a.value), cell(a.min), cell(a.max), control);
    adjustments.append(tr);
  }
  if (!Object.keys(json.adjustments).length) {
    const tr = document.createElement("tr");
    tr.append(cell("none"));
    adjustments.append(tr);
  }

  const glyphs = $("glyph-table").tBodies[0];
  glyphs.replaceChildren();
  json.glyphs.forEach((g, i) => {
    const axes = g.axes.length ? g.axes : [null];
    axes.forEach((a, k) => {
      const tr = document.createElement("tr");
      tr.dataset.glyph = i;
      tr.dataset.axis = a ? k : "";
      tr.append(cell(k === 0 ? i : ""), cell(k === 0 ? `${g.x}, ${g.y}` : ""), cell(a ? k : "-"));
      tr.append(cell(a ? a.percent : ""), cell(a ? a.min : ""), cell(a ? a.max : ""));
      glyphs.append(tr);
    });
  });

  const r = json.rect;
  const c = json.container;
  $("rects").textContent = `rect ${r.left}, ${r.top}, ${r.right}, ${r.bottom} · container ${c.left}, ${c.top}, ${c.right}, ${c.bottom}`;

  const rows = json.nodes.map((n, i) => {
    const tr = document.createElement("tr");
    if (i >= json.midpoints_start) tr.className = "midpoint";
    tr.append(cell(i), cell(n.x), cell(n.y), cell(n.kind), cell(n.continuity), cell(n.closed ? "yes" : ""));
    tr.append(cell(n.attribute), cell("0x" + n.flags.toString(16).padStart(2, "0")));
    return tr;
  });
  $("nodes").tBodies[0].replaceChildren(...rows);
}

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

// --- interaction ----------------------------------------------------------

function record(c) {
  try {
    apply(c);
    state.calls.push(c);
    status("");
  } catch (e) {
    status(e.message, true);
  }
  draw();
  if (!gesture) writeUrl();
}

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

const canvas = $("canvas");
canvas.addEventListener("pointerdown", (event) => {
  if (event.button !== 0) return;
  const point = enginePoint(event);
  const glyph = shape.hitGlyph(point);
  if (glyph >= 0) {
    gesture = { glyph, last: null };
  } else {
    const handle = pickHandle(point);
    if (!handle) {
      // Elsewhere a click selects the shape when it is inside the filled area.
      selected = shape.subpaths().length > 0 && shape.contains(point);
      draw();
      return;
    }
    const r = shape.rect();
    gesture = { fields: handle.fields, rect: [r.left, r.top, r.right, r.bottom], last: null };
  }
  canvas.setPointerCapture(event.pointerId);
  event.preventDefault();
});

canvas.addEventListener("pointermove", (event) => {
  const point = enginePoint(event);
  if (!gesture) {
    hover = point;
    drawConnector();
    return;
  }
  if (gesture.last && gesture.last[0] === point[0] && gesture.last[1] === point[1]) return;
  gesture.last = point;
  if (gesture.glyph !== undefined) {
    record(["d", gesture.glyph, point[0], point[1]]);
  } else {
    // The dragged edge follows the pointer, past the opposite one too: the
    // rectangle is passed as is, mirrored, not normalised.
    const next = [...gesture.rect];
    for (const f of gesture.fields) next[f] = f % 2 === 0 ? point[0] : point[1];
    gesture.rect = next;
    record(["r", ...next]);
  }
});

function endGesture() {
  if (!gesture) return;
  gesture = null;
  draw();
  writeUrl();
}
canvas.addEventListener("pointerup", endGesture);
canvas.addEventListener("pointerleave", () => {
  hover = null;
  drawConnector();
});
canvas.addEventListener("pointercancel", endGesture);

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
$("show-controls").addEventListener("change", draw);
$("show-flattened").addEventListener("change", draw);
$("show-sites").addEventListener("change", draw);
$("show-connector").addEventListener("change", draw);
$("reset").addEventListener("click", () => load({ ...state, rect: [...DEFAULT_RECT], calls: [] }));

async function copy(text, what) {
  try {
    await navigator.clipboard.writeText(text);
    status(`copied ${what} (${text.length} characters)`);
  } catch (e) {
    status(`cannot copy ${what}: ${e.message}`, true);
  }
}

$("copy-json").addEventListener("click", () => copy(JSON.stringify(shape.toJSON(), null, 2) + "\n", "JSON"));
$("copy-svg").addEventListener("click", () => {
  const picture = $("canvas").cloneNode(true);
  picture.removeAttribute("id");
  picture.querySelector("#rect-handles").remove();
  copy('<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(picture) + "\n", "SVG");
});

window.addEventListener("hashchange", () => {
  if (location.hash !== written) load(decode(location.hash));
});

fillList("");
load(decode(location.hash));
document.body.dataset.ready = "true";
