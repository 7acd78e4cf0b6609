// The layout's line breaks as the browser would compute them, against the
// native record in corpus/expected.json: npm `linebreak` (UAX #14) for the
// opportunities and npm `harfbuzzjs` fed the same font for the widths, with
// the native greedy filling sketched in JavaScript (no bidi reordering, and
// words broken at code points rather than at shaped clusters). Not part of
// the test run; to repeat the figures in docs/text.md:
//   mkdir /tmp/study && cp tests/text/node_study.mjs /tmp/study && cd /tmp/study
//   npm init -y && npm install linebreak@1.1.0 harfbuzzjs@1.6.4
//   node node_study.mjs /path/to/tests/text/corpus
import fs from "fs";
import LineBreaker from "linebreak";
import * as hb from "harfbuzzjs";

const corpusDir = process.argv[2] ?? new URL("./corpus", import.meta.url).pathname;
const labels = JSON.parse(fs.readFileSync(corpusDir + "/labels.json", "utf8"));
const expected = JSON.parse(fs.readFileSync(corpusDir + "/expected.json", "utf8"));
const enc = new TextEncoder();
const bytesBefore = (s, i) => enc.encode(s.slice(0, i)).length;

// 1. LineBreakTest with the npm package.
let pass = 0, total = 0;
for (const line of fs.readFileSync("/usr/share/unicode/auxiliary/LineBreakTest.txt", "utf8").split("\n")) {
  const body = line.split("#")[0].trim();
  if (!body) continue;
  const toks = body.split(/\s+/);
  let s = ""; const want = [];
  for (const t of toks) {
    if (t === "\u00d7" || t === "\u00f7") { if (s.length) want.push([s.length, t === "\u00f7"]); }
    else s += String.fromCodePoint(parseInt(t, 16));
  }
  const got = new Set(); const br = new LineBreaker(s); let b;
  while ((b = br.nextBreak())) got.add(b.position);
  total++;
  if (want.every(([pos, allowed]) => got.has(pos) === allowed)) pass++;
}
console.log(`npm linebreak 1.1.0 on LineBreakTest.txt: ${pass} of ${total} (${(100 * pass / total).toFixed(2)}%)`);

// 2. Opportunities on the corpus against the native record (allowed, not mandatory, not the end).
const npmOpps = (text) => {
  const out = []; const br = new LineBreaker(text); let b;
  while ((b = br.nextBreak())) if (!b.required && b.position < text.length) out.push(b.position);
  return out;
};
let same = 0, diffPositions = 0, nativeTotal = 0;
const oppsOf = {};
labels.forEach((l, i) => {
  const js = npmOpps(l.text).map((p) => bytesBefore(l.text, p));
  oppsOf[l.name] = js;
  const nat = expected[i].opportunities;
  nativeTotal += nat.length;
  const a = new Set(js), n = new Set(nat);
  const d = [...a].filter((x) => !n.has(x)).length + [...n].filter((x) => !a.has(x)).length;
  diffPositions += d;
  if (d === 0) same++; else console.log(`  opportunities differ: ${l.name} (${d} positions)`);
});
console.log(`corpus opportunities identical on ${same} of ${labels.length} labels; ${diffPositions} differing positions of ${nativeTotal} native`);

// 3. Lines: the same greedy filling, harfbuzzjs widths, fed either break set.
const fontBytes = fs.readFileSync("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const font = new hb.Font(new hb.Face(new hb.Blob(fontBytes)));
const widthOf = (bytes, size, hyphenAtEnd = true) => {
  const text = new TextDecoder().decode(bytes);
  if (!text.length) return 0;
  font.setScale(Math.round(size * 64), Math.round(size * 64));
  const buf = new hb.Buffer(); buf.addText(text); buf.guessSegmentProperties(); hb.shape(font, buf);
  let w = text.endsWith("\u00ad") && hyphenAtEnd ? widthOf(enc.encode("\u2010"), size, false) : 0; for (const p of buf.getGlyphPositions()) w += p.xAdvance;
  buf.destroy?.();
  return w;
};
const isSpace = (c) => c === 0x20 || c === 0x09;
const fill = (l, opps) => {
  const bytes = enc.encode(l.text); const W = l.width * 64; const size = l.size ?? 12;
  const lines = []; const set = new Set(opps);
  // paragraphs at newlines
  let start = 0;
  const paras = [];
  for (let i = 0; i <= bytes.length; i++) {
    if (i === bytes.length || bytes[i] === 0x0a) { paras.push([start, i]); start = i + 1; }
  }
  if (bytes.length === 0) paras.length = 0;
  for (const [p0, p1] of paras) {
    const ends = []; for (const o of set) if (o > p0 && o < p1) ends.push(o); ends.sort((a, b) => a - b); ends.push(p1);
    const trim = (a, e) => { for (;;) { if (e > a && isSpace(bytes[e - 1])) e--; else if (e > a + 1 && bytes[e - 2] === 0xc2 && bytes[e - 1] === 0xa0) e -= 2; else return e; } };
    let a = p0;
    if (p0 === p1) { lines.push([p0, p0]); continue; }
    while (a < p1) {
      let best = -1;
      for (const e of ends) { if (e <= a) continue; if (widthOf(bytes.slice(a, trim(a, e)), size) <= W) best = e; else break; }
      if (best < 0) { // break between characters (code point starts, not before a mark)
        const first = ends.find((e) => e > a);
        let g = a;
        for (let k = a + 1; k <= first; k++) {
          if (k < first && (bytes[k] & 0xc0) === 0x80) continue;
          const cpText = new TextDecoder().decode(bytes.slice(k, k + 4));
          if (k < first && /^\p{M}/u.test(cpText)) continue;
          if (widthOf(bytes.slice(a, trim(a, k)), size) <= W || g === a) g = k; else break;
        }
        // as natively: after a no-break space inside the word when there is one
        for (let k = g; k > a + 1; k--) { if (isSpace(bytes[k - 1]) || (k >= a + 2 && bytes[k - 2] === 0xc2 && bytes[k - 1] === 0xa0)) { g = k; break; } }
        best = g;
        lines.push([a, trim(a, best)]);
        while (best < p1 && isSpace(bytes[best])) best++;
      } else lines.push([a, trim(a, best)]);
      a = best;
    }
  }
  return lines;
};
for (const [name, pick] of [["native", (i) => expected[i].opportunities], ["npm linebreak", (i) => oppsOf[labels[i].name]]]) {
  let identical = 0, lineDiff = 0, lineTotal = 0;
  labels.forEach((l, i) => {
    const got = fill(l, pick(i)); const want = expected[i].lines;
    lineTotal += want.length;
    const same = JSON.stringify(got) === JSON.stringify(want);
    if (same) identical++;
    else {
      const n = Math.max(got.length, want.length);
      let d = 0; for (let k = 0; k < n; k++) if (JSON.stringify(got[k]) !== JSON.stringify(want[k])) d++;
      lineDiff += d;
      console.log(`  lines differ (${name} opportunities): ${l.name}: ${d} of ${want.length} lines`);
    }
  });
  console.log(`harfbuzzjs widths + ${name} opportunities: ${identical} of ${labels.length} labels break identically; ${lineDiff} of ${lineTotal} lines differ`);
}
