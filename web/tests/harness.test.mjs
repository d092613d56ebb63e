// The harness in the page agrees with the desktop's headless harness: the same script and seed give the
// same lines (numbers within a relative 1e-9, as browsers' maths may round a last digit otherwise), the same
// exit codes and messages, and pictures within a small tolerance.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { here, launch, project, runScript, serve } from "./browser.mjs";

const desktop = process.env.SB_DESKTOP_GAME || join(project, "build/debug/game/steelbarrage");
let server, browser, work;

before(async () => {
  work = mkdtempSync(join(tmpdir(), "sb-web-"));
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
});

function runDesktop(script, extra = []) {
  try {
    const out = execFileSync(desktop, ["--headless", "--seed", "7", "--store", ":memory:", ...extra, "--script", script],
      { cwd: work, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"], maxBuffer: 1 << 28 });
    return { lines: out.split("\n").filter(Boolean), code: 0, errors: [] };
  } catch (error) {
    return { lines: error.stdout.split("\n").filter(Boolean), code: error.status, errors: error.stderr.split("\n").filter(Boolean) };
  }
}

// Field by field: the same keys in the same order, the same texts and flags, numbers within 1e-9.
function agree(web, native, where) {
  if (typeof native === "number" && typeof web === "number") {
    const scale = Math.max(Math.abs(native), Math.abs(web), 1e-300);
    assert.ok(web === native || Math.abs(web - native) / scale <= 1e-9, `${where}: ${web} vs ${native}`);
    return;
  }
  if (native === null || typeof native !== "object") {
    assert.equal(web, native, where);
    return;
  }
  assert.equal(Array.isArray(web), Array.isArray(native), `${where}: array or object`);
  const webKeys = Object.keys(web), nativeKeys = Object.keys(native);
  assert.deepEqual(webKeys, nativeKeys, `${where}: fields`);
  for (const key of nativeKeys) agree(web[key], native[key], `${where}/${key}`);
}

async function pixelsOf(page, base64) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    return { width: image.width, height: image.height, rgba: Array.from(context.getImageData(0, 0, image.width, image.height).data) };
  }, base64);
}

test("a script played in the page writes what the desktop writes", async () => {
  const native = runDesktop(join(here, "scripts/agreement.txt"));
  assert.equal(native.code, 0, native.errors.join("\n"));
  const web = await runScript(browser, server.url, "test-scripts/agreement.txt", "&seed=7&store=memory&window=1136x640");
  assert.equal(web.exitCode, 0, web.errors.join("\n"));
  const webLines = web.lines.filter((line) => !line.startsWith('{"shot"'));
  assert.equal(webLines.length, native.lines.length);
  webLines.forEach((line, i) => agree(JSON.parse(line), JSON.parse(native.lines[i]), `line ${i + 1}`));

  // The battle's picture: SwiftShader's WebGL beside the headless software picture, which rasterises and
  // filters as OpenGL does (measured: a mean channel difference of 0.09 in 255, no pixel off by more than 48).
  const shot = JSON.parse(web.lines.find((line) => line.startsWith('{"shot"')));
  assert.equal(shot.shot, "battle.png");
  const page = await browser.newPage();
  const a = await pixelsOf(page, shot.png);
  const b = await pixelsOf(page, readFileSync(join(work, "battle.png")).toString("base64"));
  await page.close();
  assert.deepEqual([a.width, a.height], [b.width, b.height]);
  let total = 0, far = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    const d = Math.max(Math.abs(a.rgba[i] - b.rgba[i]), Math.abs(a.rgba[i + 1] - b.rgba[i + 1]), Math.abs(a.rgba[i + 2] - b.rgba[i + 2]));
    total += d;
    if (d > 48) ++far;
  }
  const pixels = a.rgba.length / 4;
  console.log(`picture: mean channel difference ${(total / pixels).toFixed(3)}, ${((100 * far) / pixels).toFixed(3)} % of pixels off by more than 48`);
  assert.ok(total / pixels < 1, "mean channel difference under 1 in 255");
  assert.ok(far / pixels < 0.001, "under 0.1 % of pixels off by more than 48");
});

// Minutes of battle, frame for frame: a page whose frames followed the real clock anywhere would drift from the
// desktop within them, and from itself run to run.
test("minutes of battle in the page are the desktop's, frame for frame", async () => {
  const native = runDesktop(join(here, "scripts/long_battle.txt"));
  assert.equal(native.code, 0, native.errors.join("\n"));
  const web = await runScript(browser, server.url, "test-scripts/long_battle.txt", "&seed=7");
  assert.equal(web.exitCode, 0, web.errors.join("\n"));
  assert.equal(web.lines.length, native.lines.length);
  web.lines.forEach((line, i) => agree(JSON.parse(line), JSON.parse(native.lines[i]), `dump ${i + 1}`));
  assert.ok(JSON.parse(native.lines.at(-1)).gameData.money > 0, "the battle paid something");
});

test("a failing line and a bad query end as on the desktop", async () => {
  const web = await runScript(browser, server.url, "test-scripts/failing.txt", "&seed=7&store=memory");
  const native = runDesktop(join(here, "scripts/failing.txt"));
  assert.equal(web.exitCode, 2);
  assert.equal(native.code, 2);
  assert.deepEqual(web.lines, native.lines);
  assert.deepEqual(web.errors, native.errors);

  const missing = await runScript(browser, server.url, "test-scripts/no-such-script.txt");
  assert.equal(missing.exitCode, 2);
  assert.match(missing.errors[0], /cannot read the script/);

  const badSeed = await runScript(browser, server.url, "test-scripts/failing.txt", "&seed=minus");
  assert.equal(badSeed.exitCode, 2);
});

test("?then=play goes on from where the script left, with the page's input", async () => {
  const page = await browser.newPage({ viewport: { width: 1136, height: 640 } });
  await page.goto(`${server.url}?seed=3&store=memory&then=play&script=test-scripts/letterbox.txt`);
  await page.waitForFunction(() => window.steelbarrage.exitCode === 0, null, { timeout: 60000 });
  await page.waitForFunction(() => window.steelbarrage.screen === "MenuScreen");
  await page.mouse.click(568, 550);
  await page.waitForFunction(() => window.steelbarrage.screen === "GameScreen");
  await page.close();
});
