// The diagram editor in real Chromium (Debian's /usr/bin/chromium through
// playwright-core), served from web/ by a static server this test starts and
// stops. Real mouse events build and edit a diagram; the file the page saves
// (its download) must hold what the gestures made, and load in Node's module
// to a document whose outlines are the ones the page drew.
//   PAVLSHAPE_ARTIFACTS        where the screenshot goes (ctest sets it)
//   PAVLSHAPE_UPDATE_PICTURE=1   also rewrite docs/editor.png for the README
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { copyFile, mkdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { inflateRawSync } from "node:zlib";

import createPavlshape from "./package_p.mjs";
import { percentile, serve } from "../../web/bench/drag_frames.mjs";
import { GRID, clientPoint, editorFrames, gridDiagram, openText } from "../../web/bench/editor_frames.mjs";

const root = fileURLToPath(new URL("../../", import.meta.url));
const webRoot = join(root, "web");
const require = createRequire(join(webRoot, "package.json"));
const { chromium } = require("playwright-core");

let server;
let browser;
const ps = await createPavlshape();

before(async () => {
  server = await serve(webRoot);
  browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A page that fails the test on any uncaught error or console error.
async function watchedPage(context) {
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  page.on("console", (m) => {
    if (m.type() === "error") page.errors.push(`${m.text()} ${m.location().url ?? ""}`);
  });
  return page;
}

async function openEditor(page, hash = "") {
  await page.goto(`${server.origin}/playground/editor.html${hash}`);
  await page.waitForSelector("body[data-ready=true]");
}

// The file the Save button downloads, as text.
async function saved(page) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save")]);
  return readFile(await download.path(), "utf8");
}

const savedDoc = async (page) => JSON.parse(await saved(page));
const shapeOf = (doc, id) => doc.shapes.find((s) => s.id === id);

// The middle of a shape as drawn, in the page.
async function shapeCentre(page, id) {
  const box = await page.locator(`#shapes g[data-id="${id}"]`).boundingBox();
  assert.ok(box, id);
  return [box.x + box.width / 2, box.y + box.height / 2];
}

async function drag(page, from, to, steps = 10) {
  await page.mouse.move(...from);
  await page.mouse.down();
  await page.mouse.move(...to, { steps });
  await page.mouse.up();
}

// Where an overlay element is drawn, in the page.
async function centreOf(page, selector) {
  const box = await page.locator(selector).first().boundingBox();
  assert.ok(box, selector);
  return [box.x + box.width / 2, box.y + box.height / 2];
}

// A palette entry scrolled into view, and its middle.
async function paletteItem(page, name) {
  const item = page.locator(`.palette-item[data-shape="${name}"]`);
  await item.scrollIntoViewIfNeeded();
  return centreOf(page, `.palette-item[data-shape="${name}"]`);
}

const unitsPerPixel = (page) =>
  page.evaluate(() => {
    const m = document.getElementById("world").getScreenCTM();
    return 1 / Math.hypot(m.a, m.b);
  });

// The document the link carries, in Node.
function linkedText(url) {
  const match = /#doc=([A-Za-z0-9_-]+)$/.exec(url);
  assert.ok(match, url);
  return inflateRawSync(Buffer.from(match[1], "base64url")).toString("utf8");
}

// The page's outlines against the module's for the saved document.
async function assertDrawnAsModule(page, text) {
  const d = ps.Diagram.fromJSON(text);
  try {
    for (const id of d.shapeIds()) {
      const drawn = await page.$$eval(`#shapes g[data-id="${id}"] path`, (ps) => ps.map((p) => p.getAttribute("d")).filter(Boolean));
      assert.deepEqual(drawn, d.geometry(id).runs.map((r) => r.d).filter(Boolean), `outline of ${id}`);
    }
    for (const id of d.connectorIds()) {
      const line = await page.$eval(`#connectors g[data-id="${id}"] path`, (p) => p.getAttribute("d"));
      assert.equal(line, d.connector(id).points.map((p, i) => `${i ? "L" : "M"}${p[0]} ${p[1]}`).join(" "), `connector ${id}`);
    }
  } finally {
    d.delete();
  }
}

async function screenshot(page, name = "editor.png") {
  const dir = process.env.PAVLSHAPE_ARTIFACTS ?? join(root, "build", "web-artifacts");
  await mkdir(dir, { recursive: true });
  const picture = join(dir, name);
  await page.screenshot({ path: picture });
  if (name === "editor.png" && process.env.PAVLSHAPE_UPDATE_PICTURE === "1") await copyFile(picture, join(root, "docs", name));
}

test("build, edit, connect, label, undo and save a diagram with the mouse", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await watchedPage(context);
  await openEditor(page);
  const canvas = await page.locator("#canvas").boundingBox();
  const px = await unitsPerPixel(page);

  // Added by a click (in the middle of the view) and by a drag from the palette.
  await page.click('.palette-item[data-shape="flow-process"]');
  await drag(page, await paletteItem(page, "diamond"), [canvas.x + 250, canvas.y + 200], 15);
  await drag(page, await paletteItem(page, "arrow-right"), [canvas.x + 300, canvas.y + canvas.height - 180], 15);
  let doc = await savedDoc(page);
  assert.deepEqual(doc.shapes.map((s) => [s.id, s.shape]), [["s1", "flow-process"], ["s2", "diamond"], ["s3", "arrow-right"]]);
  // The drop point is the new shape's centre.
  const [l, t, r, b] = shapeOf(doc, "s2").rect;
  const dropped = await clientPoint(page, [(l + r) / 2, (t + b) / 2]);
  assert.ok(Math.hypot(dropped[0] - canvas.x - 250, dropped[1] - canvas.y - 200) < 2, `dropped at ${dropped}`);

  // Move one shape by its body: 120 pixels right, 40 up (y points up).
  const before = shapeOf(doc, "s1").rect;
  const c1 = await shapeCentre(page, "s1");
  await drag(page, c1, [c1[0] + 120, c1[1] - 40]);
  doc = await savedDoc(page);
  const moved = shapeOf(doc, "s1").rect;
  const [dx, dy] = [moved[0] - before[0], moved[1] - before[1]];
  assert.ok(Math.abs(dx - 120 * px) <= 1 && Math.abs(dy - 40 * px) <= 1, `moved by ${dx}, ${dy}`);
  assert.deepEqual(moved, before.map((v, i) => v + (i % 2 ? dy : dx)));

  // Resize it by the selection box's right handle, 80 pixels out.
  const handles = await page.$$eval("#box-handles .box-handle", (rs) => rs.map((r) => { const b = r.getBoundingClientRect(); return [b.x + b.width / 2, b.y + b.height / 2]; }));
  await drag(page, handles[5], [handles[5][0] + 80, handles[5][1]]);
  doc = await savedDoc(page);
  const resized = shapeOf(doc, "s1").rect;
  assert.equal(resized[0], moved[0]);
  assert.ok(Math.abs(resized[2] - moved[2] - 80 * px) <= 2, `right edge ${moved[2]} -> ${resized[2]}`);
  assert.deepEqual([resized[1], resized[3]], [moved[1], moved[3]]);

  // Rotate the arrow a quarter turn by the rotate handle, around the box's centre.
  await page.mouse.click(...(await shapeCentre(page, "s3")));
  const centre = await shapeCentre(page, "s3");
  const knob = await centreOf(page, "#box-handles .rotate-handle");
  const reach = Math.hypot(knob[0] - centre[0], knob[1] - centre[1]);
  await drag(page, knob, [centre[0] + reach, centre[1]], 20);
  doc = await savedDoc(page);
  // Clockwise on the page, whose y points up: -90 degrees in the diagram.
  assert.equal(shapeOf(doc, "s3").rotation, -90);

  // Drag the rotated arrow's head handle: the page draws it where the module does.
  const glyph = await centreOf(page, '#glyphs rect[data-id="s3"][data-glyph="0"]');
  await drag(page, glyph, [glyph[0] + 15, glyph[1] + 25]);
  let text = await saved(page);
  doc = JSON.parse(text);
  assert.ok(shapeOf(doc, "s3").adjustments, "the drag changed the adjustments");
  const check = ps.Diagram.fromJSON(text);
  const g = check.geometry("s3").glyphs;
  const drawnGlyph = await page.$eval('#glyphs rect[data-id="s3"][data-glyph="0"]', (r) => [Number(r.getAttribute("x")) + Number(r.getAttribute("width")) / 2, Number(r.getAttribute("y")) + Number(r.getAttribute("height")) / 2]);
  assert.ok(Math.abs(drawnGlyph[0] - g[0]) < 1e-6 && Math.abs(drawnGlyph[1] - g[1]) < 1e-6, `glyph drawn at ${drawnGlyph}, module ${g[0]}, ${g[1]}`);
  check.delete();

  // Connect s1's left site to the diamond: from the site marker shown on hover.
  await page.mouse.move(...(await shapeCentre(page, "s1")));
  const site = await centreOf(page, '#sites circle[data-id="s1"][data-site="left"]');
  await drag(page, site, await shapeCentre(page, "s2"), 15);
  // And from the diamond's top site to the arrow, released on the arrow's body.
  await page.mouse.move(...(await shapeCentre(page, "s2")));
  await drag(page, await centreOf(page, '#sites circle[data-id="s2"][data-site="top"]'), await shapeCentre(page, "s3"), 15);
  doc = await savedDoc(page);
  assert.equal(doc.connectors.length, 2);
  assert.deepEqual(doc.connectors[0].from, { shape: "s1", site: "left" });
  assert.equal(doc.connectors[0].to.shape, "s2");
  assert.deepEqual(doc.connectors[1].from, { shape: "s2", site: "top" });
  assert.equal(doc.connectors[1].to.shape, "s3");
  // Released on empty page: no connector.
  await page.mouse.move(...(await shapeCentre(page, "s2")));
  await drag(page, await centreOf(page, '#sites circle[data-id="s2"][data-site="left"]'), [canvas.x + 20, canvas.y + 20], 10);
  assert.match(await page.locator("#status").textContent(), /release over another shape/);
  assert.equal((await savedDoc(page)).connectors.length, 2);

  // A label by double-click and typing.
  await page.mouse.dblclick(...(await shapeCentre(page, "s1")));
  await page.locator("#label-input").fill("Ship order");
  await page.keyboard.press("Enter");
  assert.equal(await page.locator('#shapes g[data-id="s1"] text').textContent(), "Ship order");
  // Escape leaves the label as it was.
  await page.mouse.dblclick(...(await shapeCentre(page, "s1")));
  await page.locator("#label-input").fill("dropped");
  await page.keyboard.press("Escape");
  doc = await savedDoc(page);
  assert.deepEqual(shapeOf(doc, "s1").label, { text: "Ship order" });

  // Marquee around everything, then one drag moves all three and the connectors follow.
  const all = doc.shapes.map((s) => s.rect);
  await drag(page, [canvas.x + 8, canvas.y + 8], [canvas.x + canvas.width - 8, canvas.y + canvas.height - 8]);
  assert.match(await page.locator("#counts").textContent(), /5 selected/);
  const d2 = await shapeCentre(page, "s2");
  await drag(page, d2, [d2[0] - 30, d2[1] + 30]);
  text = await saved(page);
  doc = JSON.parse(text);
  const shift = [doc.shapes[0].rect[0] - all[0][0], doc.shapes[0].rect[1] - all[0][1]];
  assert.ok(shift[0] < 0 && shift[1] < 0, `shift ${shift}`);
  assert.deepEqual(doc.shapes.map((s) => s.rect), all.map((rc) => rc.map((v, i) => v + shift[i % 2])));
  await assertDrawnAsModule(page, text);
  // The label sits on its shape, moved and resized as it was.
  const label = await page.locator('#shapes g[data-id="s1"] text').boundingBox();
  const body = await page.locator('#shapes g[data-id="s1"] path').boundingBox();
  const [lx, ly] = [label.x + label.width / 2, label.y + label.height / 2];
  assert.ok(Math.abs(lx - (body.x + body.width / 2)) < 2 && Math.abs(ly - (body.y + body.height / 2)) < 2, `label at ${lx}, ${ly}`);

  // Each gesture is one undo step: Ctrl+Z takes the group move back whole,
  // the button takes the label, Ctrl+Y and the button redo them.
  const afterMove = text;
  await page.keyboard.press("Control+z");
  assert.deepEqual((await savedDoc(page)).shapes.map((s) => s.rect), all);
  await page.click("#undo");
  assert.equal(shapeOf(await savedDoc(page), "s1").label, undefined);
  await page.keyboard.press("Control+y");
  await page.click("#redo");
  assert.equal(await saved(page), afterMove);
  assert.equal(await page.locator("#redo").isDisabled(), true);
  await assertDrawnAsModule(page, afterMove);

  // The link holds the same document, and a new page on it draws it.
  const url = await page.evaluate(() => location.href);
  assert.equal(linkedText(url), afterMove);
  assert.ok(url.length < 2000, `${url.length} characters`);
  const second = await watchedPage(context);
  await second.goto(url);
  await second.waitForSelector("body[data-ready=true]");
  assert.equal(await saved(second), afterMove);
  await assertDrawnAsModule(second, afterMove);

  // Delete removes the selection (the whole diagram here); undo brings it back.
  await page.keyboard.press("Delete");
  assert.deepEqual((await savedDoc(page)).shapes, []);
  await page.keyboard.press("Control+z");
  assert.equal(await saved(page), afterMove);
  await page.mouse.click(...(await shapeCentre(page, "s3")));
  await screenshot(page);

  assert.deepEqual([...page.errors, ...second.errors], []);
  await context.close();
});

// A connector's line as drawn: its points.
async function drawnPoints(page, id) {
  const d = await page.$eval(`#connectors g[data-id="${id}"] path`, (p) => p.getAttribute("d"));
  return d
    .split(/[ML]/)
    .map((s) => s.trim())
    .filter(Boolean)
    .map((s) => s.split(" ").map(Number));
}

const axisAligned = (pts) => pts.every((p, i) => i === 0 || (p[0] === pts[i - 1][0]) !== (p[1] === pts[i - 1][1]));

// Whether an axis-aligned segment enters a rectangle's interior.
function enters([a, b], [l, t, r, bottom]) {
  const [x0, x1] = [Math.min(a[0], b[0]), Math.max(a[0], b[0])];
  const [y0, y1] = [Math.min(a[1], b[1]), Math.max(a[1], b[1])];
  return x1 > l && x0 < r && y1 > t && y0 < bottom;
}

test("the toolbar switches connectors to orthogonal in one step; they route during a drag and save as the module routes", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await watchedPage(context);
  const wall = [200, -150, 260, 200];
  const text = JSON.stringify({
    format: "pavlshape-diagram",
    version: 1,
    shapes: [
      { id: "a", shape: "rectangle", rect: [0, 0, 100, 60] },
      { id: "b", shape: "rectangle", rect: [400, 0, 500, 60] },
      { id: "wall", shape: "rectangle", rect: wall },
    ],
    connectors: [
      { id: "c1", from: { shape: "a", site: "right" }, to: { shape: "b", site: "left" }, route: "straight", points: [] },
      { id: "c2", from: { shape: "a", site: "bottom" }, to: { shape: "b", site: "bottom" }, route: "straight", points: [] },
    ],
  });
  await openText(page, server.origin, text, "routes.json");
  const canvas = await page.locator("#canvas").boundingBox();
  const px = await unitsPerPixel(page);
  const routes = async () => (await savedDoc(page)).connectors.map((c) => c.route);

  // Both connectors selected by marquee switch together, and undo as one step.
  await drag(page, [canvas.x + 8, canvas.y + 8], [canvas.x + canvas.width - 8, canvas.y + canvas.height - 8]);
  assert.match(await page.locator("#counts").textContent(), /5 selected/);
  await page.selectOption("#route", "orthogonal");
  assert.deepEqual(await routes(), ["orthogonal", "orthogonal"]);
  await page.keyboard.press("Control+z");
  assert.deepEqual(await routes(), ["straight", "straight"]);
  await page.keyboard.press("Control+y");
  assert.deepEqual(await routes(), ["orthogonal", "orthogonal"]);
  assert.equal(await page.locator("#redo").isDisabled(), true);
  const start = await drawnPoints(page, "c1");
  assert.ok(axisAligned(start) && start.length > 2, `c1 drawn ${JSON.stringify(start)}`);
  for (let i = 1; i < start.length; ++i) assert.ok(!enters([start[i - 1], start[i]], wall), `c1 crosses the wall: ${start}`);

  // Drag b alone by its body, far down; mid-drag, before the release, c1 is
  // drawn routed to where b's left site is now, round the wall.
  await page.mouse.click(canvas.x + 8, canvas.y + 8);
  const grip = await shapeCentre(page, "b");
  await page.mouse.move(...grip);
  await page.mouse.down();
  await page.mouse.move(grip[0] + 40, grip[1] + 300 / px, { steps: 12 });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const shifted = await page.$eval("#drag-layer", (el) => el.style.transform);
  const [sx, sy] = /translate\((-?[\d.]+)px, (-?[\d.]+)px\)/.exec(shifted).slice(1).map(Number);
  const mid = await drawnPoints(page, "c1");
  assert.ok(axisAligned(mid), `mid-drag ${JSON.stringify(mid)}`);
  assert.deepEqual(mid[0], start[0]);
  const end = [start.at(-1)[0] + sx * px, start.at(-1)[1] - sy * px];
  assert.ok(Math.abs(mid.at(-1)[0] - end[0]) <= 1 && Math.abs(mid.at(-1)[1] - end[1]) <= 1, `ends at ${mid.at(-1)}, site at ${end}`);
  assert.ok(end[1] < -200, `b dragged below the wall: ${end}`);
  for (let i = 1; i < mid.length; ++i) assert.ok(!enters([mid[i - 1], mid[i]], wall), `c1 crosses the wall mid-drag: ${mid}`);
  await page.mouse.up();

  // The file holds the routes the module makes for it, as drawn.
  const saved1 = await saved(page);
  const doc = JSON.parse(saved1);
  assert.ok(shapeOf(doc, "b").rect[1] < -200);
  const check = ps.Diagram.fromJSON(saved1);
  for (const c of doc.connectors) {
    assert.equal(c.route, "orthogonal");
    assert.deepEqual(c.points, check.connector(c.id).points, c.id);
    assert.ok(axisAligned(c.points), c.id);
  }
  check.delete();
  await assertDrawnAsModule(page, saved1);

  // Dragging the wall, which no connector is glued to, re-routes those it
  // meets during the drag: they stay clear of where it is drawn.
  const before = await drawnPoints(page, "c1");
  const wallGrip = await shapeCentre(page, "wall");
  await page.mouse.move(...wallGrip);
  await page.mouse.down();
  await page.mouse.move(wallGrip[0] + 100 / px, wallGrip[1], { steps: 8 });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const wallShift = await page.$eval("#drag-layer", (el) => el.style.transform);
  const wx = Math.round(Number(/translate\((-?[\d.]+)px/.exec(wallShift)[1]) * px);
  assert.ok(wx > 80, `wall shifted by ${wx}`);
  const movedWall = [wall[0] + wx, wall[1], wall[2] + wx, wall[3]];
  const during = await drawnPoints(page, "c1");
  assert.notDeepEqual(during, before);
  assert.ok(axisAligned(during) && String(during[0]) === String(before[0]) && String(during.at(-1)) === String(before.at(-1)));
  for (let i = 1; i < during.length; ++i) assert.ok(!enters([during[i - 1], during[i]], movedWall), `c1 crosses the moved wall: ${during}`);
  await page.mouse.up();
  await assertDrawnAsModule(page, await saved(page));

  // A new connector takes the toolbar's kind.
  await page.mouse.move(...(await shapeCentre(page, "a")));
  await drag(page, await centreOf(page, '#sites circle[data-id="a"][data-site="top"]'), await shapeCentre(page, "wall"), 15);
  const added = (await savedDoc(page)).connectors;
  assert.equal(added.length, 3);
  assert.equal(added[2].route, "orthogonal");
  assert.ok(axisAligned(added[2].points));
  await page.click("#fit");
  await screenshot(page, "editor-routed.png");

  assert.deepEqual(page.errors, []);
  await context.close();
});

test("open a file, refuse a bad one or a bad link, say when the link cannot hold the document", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await watchedPage(context);
  const flow = await readFile(join(root, "examples", "diagrams", "flow.json"), "utf8");
  const canonical = ps.Diagram.fromJSON(flow);
  const flowText = canonical.toJSON();
  canonical.delete();
  await openText(page, server.origin, flow, "flow.json");
  assert.match(await page.locator("#counts").textContent(), /^7 shapes, 5 connectors/);
  assert.equal(await saved(page), flowText);
  await assertDrawnAsModule(page, flowText);

  // A refused file is named with its reason, and the open document stays.
  const bad = JSON.parse(flow);
  bad.shapes[3].rect = [0, 0, 1];
  await page.setInputFiles("#open-file", { name: "bad.json", mimeType: "application/json", buffer: Buffer.from(JSON.stringify(bad)) });
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("cannot open"));
  assert.match(await page.locator("#status").textContent(), /^cannot open bad\.json: \/shapes\/3\/rect: expected/);
  assert.equal(await saved(page), flowText);

  // A damaged link is named on the page, which starts empty.
  await openEditor(page, "#doc=AAAA");
  assert.equal(await page.locator("#link-error").isVisible(), true);
  assert.match(await page.locator("#link-error-text").textContent(), /could not be opened/);
  assert.deepEqual((await savedDoc(page)).shapes, []);

  // A thousand shapes do not fit in a link: the page says so and drops it.
  await openText(page, server.origin, gridDiagram());
  await page.waitForFunction(() => document.body.dataset.url === "none");
  assert.match(await page.locator("#url-note").textContent(), /too large for the link \(\d+ characters, more than 2000\)/);
  assert.equal(await page.evaluate(() => location.hash), "");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a selection resizes and turns as one step, Escape cancels a drag, the palette lists every shape and places a callout's tip", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await watchedPage(context);
  const start = new ps.Diagram();
  start.addShape({ id: "a", shape: "rectangle", rect: [0, 0, 100, 60] });
  start.addShape({ id: "b", shape: "hexagon", rect: [200, 100, 300, 160], rotation: 30 });
  const original = start.toJSON();
  await openText(page, server.origin, original, "two.json");
  assert.deepEqual(await page.$$eval(".palette-item", (items) => items.map((i) => i.dataset.shape)), ps.catalog().map((e) => e.name));

  // Both by marquee, then the box's top-right corner (y points up) out by 60 and 40 pixels.
  const canvas = await page.locator("#canvas").boundingBox();
  await drag(page, [canvas.x + 10, canvas.y + 10], [canvas.x + canvas.width - 10, canvas.y + canvas.height - 10]);
  const corner = await page.$$eval("#box-handles .box-handle", (rs) => { const b = rs[2].getBoundingClientRect(); return [b.x + b.width / 2, b.y + b.height / 2]; });
  await drag(page, corner, [corner[0] + 60, corner[1] - 40]);
  let doc = await savedDoc(page);
  const [a, b] = doc.shapes.map((s) => s.rect);
  const scale = [(a[2] - a[0]) / 100, (a[3] - a[1]) / 60];
  assert.ok(scale[0] > 1.02 && scale[1] > 1.02, `scale ${scale}`);
  assert.ok(Math.abs((b[2] - b[0]) / 100 - scale[0]) < 0.03 && Math.abs((b[3] - b[1]) / 60 - scale[1]) < 0.03, `b ${b}`);
  assert.deepEqual(doc.shapes.map((s) => s.rotation ?? 0), [0, 30]);
  await page.keyboard.press("Control+z");
  assert.equal(await saved(page), original);

  // A quarter turn clockwise on the page about the box's centre: what the
  // module gives for rotate(ids, -90, centre).
  const bounds = union(start.shapeIds().map((id) => start.geometry(id).bounds));
  const [cx, cy] = [(bounds[0] + bounds[2]) / 2, (bounds[1] + bounds[3]) / 2];
  const knob = await centreOf(page, "#box-handles .rotate-handle");
  const centre = await clientPoint(page, [cx, cy]);
  const reach = Math.hypot(knob[0] - centre[0], knob[1] - centre[1]);
  await drag(page, knob, [centre[0] + reach, centre[1]], 20);
  start.rotate(["a", "b"], -90, cx, cy);
  assert.equal(await saved(page), start.toJSON());
  start.delete();

  // Escape in the middle of a move puts everything back; the release then does nothing.
  const before = await saved(page);
  const at = await shapeCentre(page, "a");
  await page.mouse.move(...at);
  await page.mouse.down();
  await page.mouse.move(at[0] + 80, at[1] + 50, { steps: 8 });
  await page.keyboard.press("Escape");
  await page.mouse.up();
  assert.equal(await saved(page), before);
  await assertDrawnAsModule(page, before);

  // The engine leaves a new callout's tip at the origin; the page puts it just below the shape.
  await page.click('.palette-item[data-shape="callout-oval"]');
  const callout = (await savedDoc(page)).shapes.at(-1);
  assert.equal(callout.shape, "callout-oval");
  const [l, t, r] = callout.rect;
  const [tx, ty] = callout.adjustments.handles[0];
  assert.ok(tx > l && tx < r && ty < t && t - ty < (r - l), `tip ${tx}, ${ty} for ${callout.rect}`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

function union(rects) {
  return rects.reduce((r, b) => [Math.min(r[0], b[0]), Math.min(r[1], b[1]), Math.max(r[2], b[2]), Math.max(r[3], b[3])]);
}

// Each move's time to the painted frame while 100 selected shapes of a
// 1,000-shape diagram and their connectors follow the pointer. From the
// move's delivery to the page (the page's work and the paint) it stays under
// one frame; from its dispatch the browser first holds the move for the next
// frame, so that figure gets a second frame of margin for a loaded machine.
test("dragging 100 of 1,000 shapes paints within one frame", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await watchedPage(context);
  const text = gridDiagram();
  const canonical = ps.Diagram.fromJSON(text);
  const original = canonical.toJSON();
  canonical.delete();
  await openText(page, server.origin, text);
  const samples = await editorFrames(page, { moves: 300 });
  const [median, p95] = [percentile(samples.dispatch, 50), percentile(samples.dispatch, 95)];
  const handled = [percentile(samples.delivery, 50), percentile(samples.delivery, 95)];
  console.log(
    `100 of 1,000 shapes: move to painted frame median ${median.toFixed(1)} ms, p95 ${p95.toFixed(1)} ms ` +
      `(from delivery median ${handled[0].toFixed(1)} ms, p95 ${handled[1].toFixed(1)} ms)`,
  );
  assert.ok(samples.dispatch.length >= 250, `${samples.dispatch.length} samples`);
  assert.ok(handled[1] < 1000 / 60, `p95 from delivery ${handled[1].toFixed(1)} ms`);
  assert.ok(p95 < 2000 / 60, `p95 from dispatch ${p95.toFixed(1)} ms`);

  // Exactly the block moved, by the pointer's travel, as one undo step; its
  // connectors, those to shapes outside the block among them, drawn where
  // the module puts them.
  const after = await saved(page);
  const doc = JSON.parse(after);
  const check = ps.Diagram.fromJSON(after);
  for (let r = 0; r < 10; ++r) {
    for (let c = 0; c < 10; ++c) {
      const id = `k${r}c${c}`;
      const line = await page.$eval(`#connectors g[data-id="${id}"] path`, (p) => p.getAttribute("d"));
      assert.equal(line, check.connector(id).points.map((p, i) => `${i ? "L" : "M"}${p[0]} ${p[1]}`).join(" "), id);
    }
  }
  check.delete();
  const px = await unitsPerPixel(page);
  const travel = [Math.round((samples.end[0] - samples.start[0]) * px), Math.round(-(samples.end[1] - samples.start[1]) * px)];
  const first = JSON.parse(original);
  let moved = 0;
  doc.shapes.forEach((s, i) => {
    const [dx, dy] = [s.rect[0] - first.shapes[i].rect[0], s.rect[1] - first.shapes[i].rect[1]];
    const inBlock = /^r[0-9]c[0-9]$/.test(s.id);
    if (inBlock) {
      ++moved;
      assert.ok(Math.abs(dx - travel[0]) <= 1 && Math.abs(dy - travel[1]) <= 1, `${s.id} moved ${dx}, ${dy}, pointer ${travel}`);
    } else assert.deepEqual([dx, dy], [0, 0], s.id);
  });
  assert.equal(moved, 100);
  assert.equal(GRID.columns * GRID.rows, doc.shapes.length);
  await page.keyboard.press("Control+z");
  assert.equal(await saved(page), original);
  assert.deepEqual(page.errors, []);
  await context.close();
});
