// A player's road in a real browser: the page opens, loads and reaches the battle by real mouse clicks on a
// desktop-sized window and by real taps on a phone held sideways; the canvas is sharp at the device's pixel
// ratio and letterboxed as the desktop's window (the standard art never enlarged beyond a CSS pixel a stage
// pixel, so it fills a phone's screen), with the art set the screen needs and no other; without WebGL 2 the
// page says so.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { project, servedForTheFile } from "./browser.mjs";

const shots = process.env.SB_WEB_SHOTS || join(project, "build/web/shots");
mkdirSync(shots, { recursive: true });
let server, browser;
servedForTheFile((opened) => ({ server, browser } = opened));

const state = (page) => page.evaluate(() => window.steelbarrage);
const until = (page, condition, arg) => page.waitForFunction(condition, arg, { timeout: 60000 });

// Stage points to CSS pixels in a viewport, through the same letterbox as the game's.
function stagePoint(viewport, x, y) {
  const scale = Math.min(viewport.width / 1136, viewport.height / 640, 1);
  return [(viewport.width - 1136 * scale) / 2 + x * scale, (viewport.height - 640 * scale) / 2 + y * scale];
}

async function playToBattle(context, viewport, tap, name) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.packFiles = [];
  page.on("request", (request) => {
    const path = new URL(request.url()).pathname;
    if (path.includes("/assets/")) page.packFiles.push(path.slice(path.indexOf("/assets/") + 1));
  });
  // The page's content security policy lets the whole game run: nothing it does is refused.
  await page.addInitScript(() => {
    window.policyViolations = [];
    document.addEventListener("securitypolicyviolation", (event) => window.policyViolations.push(`${event.violatedDirective} ${event.blockedURI}`));
  });
  page.on("console", (message) => /Content Security Policy/.test(message.text()) && errors.push(message.text()));
  await page.goto(server.url + "?seed=3&store=memory");
  await until(page, () => window.steelbarrage.loaded);
  await page.waitForTimeout(700);  // the play button pops in
  await page.screenshot({ path: join(shots, `${name}-loaded.png`) });
  await tap(page, ...stagePoint(viewport, 568, 320));
  await until(page, () => window.steelbarrage.screen === "MenuScreen");
  await page.waitForTimeout(2200);
  await page.screenshot({ path: join(shots, `${name}-title.png`) });
  await tap(page, ...stagePoint(viewport, 568, 550));
  await until(page, () => window.steelbarrage.screen === "GameScreen");
  await page.waitForTimeout(1500);
  await page.screenshot({ path: join(shots, `${name}-battle.png`) });
  const size = await canvasSize(page);
  assert.deepEqual(errors, []);
  assert.deepEqual(await page.evaluate(() => window.policyViolations), []);
  assert.match((await page.request.get(server.url)).headers()["content-security-policy"], /script-src 'self' 'wasm-unsafe-eval'/);
  assert.deepEqual((await state(page)).errors, []);
  return { page, size };
}

const canvasSize = (page) => page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);

test("mouse clicks take a desktop-sized page from loading to the battle", async () => {
  const viewport = { width: 1136, height: 640 };
  const context = await browser.newContext({ viewport });
  const { page, size } = await playToBattle(context, viewport, (page, x, y) => page.mouse.click(x, y), "desktop");
  assert.deepEqual(size, [1136, 640]);
  assert.ok(page.packFiles.length > 0 && page.packFiles.every((file) => !file.startsWith("assets/hd/")), "the standard set alone");
  await context.close();
});

test("finger taps take a phone held sideways to the battle, sharp at device scale 3", async () => {
  const viewport = { width: 844, height: 390 };
  const context = await browser.newContext({ viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const { page, size } = await playToBattle(context, viewport, (page, x, y) => page.touchscreen.tap(x, y), "phone");
  assert.deepEqual(size, [844 * 3, 390 * 3]);
  // Shown at 1.83 device pixels a stage pixel, the stage takes the HD set, and only it.
  assert.ok(page.packFiles.some((file) => /^assets\/hd\/game\/manifest\.[0-9a-f]{12}\.json$/.test(file)), page.packFiles.join(" "));
  assert.ok(page.packFiles.every((file) => file.startsWith("assets/hd/")), page.packFiles.join(" "));
  // Turned upright, the canvas follows and the battle goes on in its new letterbox.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction(() => document.getElementById("canvas").width === 390 * 3);
  assert.deepEqual(await canvasSize(page), [390 * 3, 844 * 3]);
  await page.waitForTimeout(500);
  await page.screenshot({ path: join(shots, "phone-upright-battle.png") });
  await context.close();
});

test("an 800x600 page and a portrait phone are letterboxed as the desktop's window", async () => {
  const cases = [
    { viewport: { width: 800, height: 600 }, scale: 1, name: "800x600" },
    { viewport: { width: 390, height: 844 }, scale: 3, name: "portrait" },
  ];
  for (const { viewport, scale, name } of cases) {
    const context = await browser.newContext({ viewport, deviceScaleFactor: scale, hasTouch: scale > 1 });
    const page = await context.newPage();
    await page.goto(server.url + "?seed=3&store=memory&script=" + encodeURIComponent("test-scripts/letterbox.txt"));
    await until(page, () => window.steelbarrage.exitCode !== null);
    const result = await state(page);
    assert.equal(result.exitCode, 0, result.errors.join("\n"));
    const stage = JSON.parse(result.lines[0]).root.children[0].sprite;
    const [w, h] = [viewport.width * scale, viewport.height * scale];
    const fit = Math.min(w / 1136, h / 640, scale);
    assert.ok(Math.abs(stage.scaleX - fit) < 1e-12, `${name}: scale ${stage.scaleX} vs ${fit}`);
    assert.ok(Math.abs(stage.x - (w - 1136 * fit) / 2) < 1e-9 && Math.abs(stage.y - (h - 640 * fit) / 2) < 1e-9, name);
    await page.screenshot({ path: join(shots, `${name}.png`) });
    await context.close();
  }
});

test("without WebGL 2 the page says so instead of staying blank", async () => {
  const page = await browser.newPage();
  await page.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : real.call(this, kind, ...rest);
    };
  });
  await page.goto(server.url);
  await page.waitForSelector("#failure:not([hidden])");
  assert.match(await page.textContent("#failure"), /WebGL 2/);
  await page.close();
});

test("a second finger is ignored while the first is down", async () => {
  const viewport = { width: 844, height: 390 };
  const context = await browser.newContext({ viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(server.url + "?seed=3&store=memory");
  await until(page, () => window.steelbarrage.loaded);
  await page.waitForTimeout(700);
  const cdp = await context.newCDPSession(page);
  const [ax, ay] = stagePoint(viewport, 100, 100);
  const [bx, by] = stagePoint(viewport, 568, 320);  // the play button
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const first = { x: ax, y: ay, id: 1 };
  const second = { x: bx, y: by, id: 2 };
  await touch("touchStart", [first]);
  await touch("touchStart", [first, second]);
  await touch("touchEnd", [first]);  // the second finger lifts; the first stays
  await page.waitForTimeout(300);
  assert.equal((await state(page)).screen, "PreloaderScreen");
  await touch("touchEnd", []);
  await page.touchscreen.tap(bx, by);
  await until(page, () => window.steelbarrage.screen === "MenuScreen");
  await context.close();
});
