// Measures the web build (not a test): what a player downloads (raw and gzip), the time from opening the page
// to the loading screen's first frame, to the loaded game pack and to the title (play pressed at once), and
// the frame cost of the busiest battle in headless Chromium. Usage: node web/tests/measure.mjs [RUNS]
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { gzipSync } from "node:zlib";
import { launch, serve, site } from "./browser.mjs";

const runs = Number(process.argv[2] || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

function files(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? files(join(folder, entry.name)) : [join(folder, entry.name)]);
}
const groups = { "WebAssembly": /\.wasm$/, "JavaScript": /\.js$/, "page (html, css, icon)": /^[^/]+\.(html|css|png)$/,
  "bootstrap pack": /^assets\/bootstrap\//, "game pack": /^assets\/game\// };
const sizes = {};
for (const file of files(site)) {
  const name = relative(site, file);
  const group = Object.keys(groups).find((key) => groups[key].test(name));
  if (!group) continue;
  const bytes = readFileSync(file);
  sizes[group] ??= { raw: 0, gzip: 0 };
  sizes[group].raw += bytes.length;
  sizes[group].gzip += gzipSync(bytes, { level: 6 }).length;
}
const total = Object.values(sizes).reduce((sum, s) => ({ raw: sum.raw + s.raw, gzip: sum.gzip + s.gzip }), { raw: 0, gzip: 0 });
console.log("download (bytes, raw / gzip -6):");
for (const [group, s] of [...Object.entries(sizes), ["total", total]]) console.log(`  ${group}: ${s.raw} / ${s.gzip}`);

const server = await serve();
const browser = await launch();
const marks = { PreloaderScreen: [], loaded: [], MenuScreen: [] };
for (let i = 0; i < runs; ++i) {
  const context = await browser.newContext({ viewport: { width: 1136, height: 640 } });
  const page = await context.newPage();
  await page.goto(server.url + "?store=memory&seed=1");
  await page.waitForFunction(() => window.steelbarrage.loaded, null, { timeout: 60000 });
  await page.waitForTimeout(600);  // the play button pops in
  await page.mouse.click(568, 320);
  await page.waitForFunction(() => "MenuScreen" in window.steelbarrage.marks, null, { timeout: 10000 });
  const got = await page.evaluate(() => window.steelbarrage.marks);
  for (const key of Object.keys(marks)) marks[key].push(got[key]);
  await context.close();
}
console.log(`start (ms from navigation, median of ${runs}): loading screen's first frame ${median(marks.PreloaderScreen).toFixed(0)}, ` +
  `game pack loaded ${median(marks.loaded).toFixed(0)}, title (play pressed 0.6 s after) ${median(marks.MenuScreen).toFixed(0)}`);

const page = await browser.newPage({ viewport: { width: 1136, height: 640 } });
await page.goto(server.url + "?store=memory&seed=1&then=play&script=test-scripts/busy_battle_start.txt");
await page.waitForFunction(() => window.steelbarrage.exitCode !== null, null, { timeout: 60000 });
await page.evaluate(() => {
  window.rafTimes = [];
  const tick = (t) => { window.rafTimes.push(t); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
});
const until = Date.now() + 6000;
while (Date.now() < until) {
  await page.mouse.click(900, 330);
  await page.waitForTimeout(83);
}
const { frameMs, rafTimes } = await page.evaluate(() => ({ frameMs: window.steelbarrage.frameMs, rafTimes: window.rafTimes }));
const intervals = rafTimes.slice(1).map((t, i) => t - rafTimes[i]);
console.log(`busy battle, ${frameMs.length} frames: frame cost (update + draw submission) median ${median(frameMs).toFixed(2)} ms, ` +
  `95th percentile ${percentile(frameMs, 0.95).toFixed(2)} ms; animation frames every ${median(intervals).toFixed(2)} ms (median), ` +
  `${(1000 / (intervals.reduce((a, b) => a + b, 0) / intervals.length)).toFixed(1)} fps on average`);
await browser.close();
server.close();
