// A generated diagram, built through the package's calls: every catalogue
// class in turn on a jittered grid with cells of 400 units (random
// rectangles, half of them rotated, random adjustments, callouts pointing
// near their body) and connectors glued between neighbours. The recipe of
// the native benchmark's document, with a PRNG of its own so that the same
// seed gives the same document in every JavaScript engine.

// mulberry32: small, fast and the same everywhere.
export function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export function generate(ps, shapes, connectors, seed = 7) {
  const next = random(seed);
  const int = (lo, hi) => lo + Math.floor(next() * (hi - lo + 1));
  const all = ps.catalog();
  const d = new ps.Diagram();
  const side = Math.ceil(Math.sqrt(shapes));
  for (let i = 0; i < shapes; ++i) {
    const e = all[i % all.length];
    const id = `s${i}`;
    const x = (i % side) * 400 + int(0, 100);
    const y = Math.floor(i / side) * 400 + int(0, 100);
    const rect = [x, y, x + int(60, 260), y + int(60, 260)];
    const rotation = next() < 0.5 ? 0 : next() * 360 - 180;
    d.addShape({ id, shape: e.name, rect, rotation });
    // A callout's pointer starts at the origin until it is dragged.
    if (e.glyph_adjustments.length === 0) {
      for (let g = e.glyphs - 1; g >= 0; --g) d.dragHandle(id, g, [rect[2] + 40 + 20 * g, rect[3] + 40]);
    }
    for (const [letter, a] of Object.entries(e.adjustments)) {
      d.setAdjustment(id, letter, a.min + next() * (a.max - a.min));
    }
  }
  const sites = ["top", "right", "bottom", "left", "perimeter"];
  for (let i = 0; i < connectors; ++i) {
    const a = int(0, shapes - 1);
    let b = next() < 0.5 ? a + 1 : a + side;
    if (b >= shapes || (b === a + 1 && b % side === 0)) b = a >= side ? a - side : a + 1;
    d.addConnector({
      id: `c${i}`,
      from: { shape: `s${a}`, site: sites[int(0, 4)] },
      to: { shape: `s${b}`, site: sites[int(0, 4)] },
    });
  }
  return d;
}
