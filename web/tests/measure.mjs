// Measures the web build (not a test): what a player downloads (raw, gzip and brotli by file group, and what
// went over the wire on a first and a repeat visit), the time from opening the page to the loading screen's
// first frame and to the loaded game pack on loopback and on a slow phone (1.6 Mbps, 150 ms, CPU 4x slower),
// the longest main-thread task while loading, and the frame cost of the busiest battle in headless Chromium.
// Usage: node web/tests/measure.mjs [RUNS]   (RUNS visits of each kind; SB_WEB_SITE measures another site folder)
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { launch, serve, site } from "./browser.mjs";

const runs = Number(process.argv[2] || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];
const kb = (bytes) => `${(bytes / 1000).toFixed(1)} KB`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

function files(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? files(join(folder, entry.name)) : [join(folder, entry.name)]);
}
const groups = { "WebAssembly": /\.wasm$/, "JavaScript": /\.js$/, "page (html, css, face, icons, manifest)": /^[^/]+\.(html|css|otf|png|webmanifest)$/,
  "bootstrap pack": /^assets\/bootstrap\//, "game pack": /^assets\/game\// };
const sizes = {};
for (const file of files(site)) {
  const name = relative(site, file);
  if (/\.(br|gz)$/.test(name)) continue;
  const group = Object.keys(groups).find((key) => groups[key].test(name));
  if (!group) continue;
  const bytes = readFileSync(file);
  sizes[group] ??= { raw: 0, gzip: 0, brotli: 0 };
  sizes[group].raw += bytes.length;
  sizes[group].gzip += Math.min(bytes.length, gzipSync(bytes, { level: 9 }).length);
  sizes[group].brotli += Math.min(bytes.length, brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length);
}
const total = Object.values(sizes).reduce((sum, s) => ({ raw: sum.raw + s.raw, gzip: sum.gzip + s.gzip, brotli: sum.brotli + s.brotli }), { raw: 0, gzip: 0, brotli: 0 });
console.log("site (bytes, raw / gzip -9 / brotli 11, each file at its smallest):");
for (const [group, s] of [...Object.entries(sizes), ["total", total]]) console.log(`  ${group}: ${s.raw} / ${s.gzip} / ${s.brotli}`);

const server = await serve();
const browser = await launch();

// One visit in a context: the page until the game pack is in. Gives the page's marks, the longest main-thread
// task before the pack was in, and what came over the network: the page's own responses not served by the
// worker (as Chromium counts them, headers included) and the server's bodies during the visit (the worker's
// own fetches included).
async function visit(context, { slow = false } = {}) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  const fromWorker = new Set();
  let wire = 0, networkResponses = 0;
  cdp.on("Network.responseReceived", (event) => {
    if (event.response.fromServiceWorker) fromWorker.add(event.requestId);
    else ++networkResponses;
  });
  cdp.on("Network.loadingFinished", (event) => {
    if (!fromWorker.has(event.requestId)) wire += event.encodedDataLength;
  });
  if (slow) {
    await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  }
  const served = server.responses.length;
  await page.goto(server.url + "?seed=1");
  await page.waitForFunction(() => window.steelbarrage && window.steelbarrage.loaded, null, { timeout: 180000, polling: 50 });
  const { marks, longest } = await page.evaluate(() => ({
    marks: window.steelbarrage.marks,
    longest: Math.max(0, ...window.longTasks.filter(([start]) => start < window.steelbarrage.marks.loaded).map(([, duration]) => duration)),
  }));
  // The worker (where there is one) keeps the build once the pack is in; a repeat visit needs it ready.
  await page.evaluate(async () => {
    if (!navigator.serviceWorker) return;
    for (let waited = 0; waited < 60000; waited += 100) {
      const registration = await navigator.serviceWorker.getRegistration();
      if (!registration && waited >= 3000) return;  // none: a build without a worker
      if (registration && registration.active && !registration.installing && !registration.waiting) return;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  });
  const serverBytes = server.responses.slice(served).reduce((sum, r) => sum + r.bytes, 0);
  const serverPaths = server.responses.slice(served).map((r) => r.path);
  await page.close();
  return { marks, longest, wire, networkResponses, serverBytes, serverPaths };
}

async function newContext() {
  const context = await browser.newContext({ viewport: { width: 1136, height: 640 } });
  await context.addInitScript(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longTasks.push([entry.startTime, entry.duration]);
    }).observe({ type: "longtask", buffered: true });
  });
  return context;
}

const firsts = [], repeats = [];
for (let i = 0; i < runs; ++i) {
  const context = await newContext();
  firsts.push(await visit(context));
  repeats.push(await visit(context));
  await context.close();
}
const report = (label, list) => {
  console.log(`${label} (median of ${list.length}): loading screen's first frame ${median(list.map((v) => v.marks.PreloaderScreen)).toFixed(0)} ms, ` +
    `game pack loaded ${median(list.map((v) => v.marks.loaded)).toFixed(0)} ms; longest main-thread task while loading ` +
    `${median(list.map((v) => v.longest)).toFixed(0)} ms (worst ${Math.max(...list.map((v) => v.longest)).toFixed(0)}); over the network ` +
    `${mb(median(list.map((v) => v.wire)))} in ${median(list.map((v) => v.networkResponses))} responses to the page ` +
    `(server bodies ${kb(median(list.map((v) => v.serverBytes)))})`);
};
report("loopback, first visit", firsts);
report("loopback, repeat visit", repeats);
console.log(`  repeat visit, paths the server sent: ${repeats[0].serverPaths.join(" ") || "none"}`);

const slowFirsts = [], slowRepeats = [];
for (let i = 0; i < runs; ++i) {
  const slowContext = await newContext();
  slowFirsts.push(await visit(slowContext, { slow: true }));
  slowRepeats.push(await visit(slowContext, { slow: true }));
  await slowContext.close();
}
const seconds = (list, pick) => `${(median(list.map(pick)) / 1000).toFixed(1)} s (${list.map((v) => (pick(v) / 1000).toFixed(1)).join(" ")})`;
for (const [label, list] of [["first", slowFirsts], ["repeat", slowRepeats]])
  console.log(`1.6 Mbps, 150 ms, CPU 4x, ${label} visit (median of ${list.length}): game pack loaded ${seconds(list, (v) => v.marks.loaded)}, ` +
    `first frame ${seconds(list, (v) => v.marks.PreloaderScreen)}, longest task ${median(list.map((v) => v.longest)).toFixed(0)} ms ` +
    `(worst ${Math.max(...list.map((v) => v.longest)).toFixed(0)}), over the network ${mb(median(list.map((v) => v.wire)))}`);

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
