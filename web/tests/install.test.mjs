// The game as an installed phone app: a valid manifest and nothing keeping Chromium from installing it; after
// one visit it starts offline and plays; a repeat visit fetches nothing but the page's worker; a new build on
// the server takes over at the next start, never during a game, drops the old build's cache and keeps the
// save; an upright phone is asked to turn.
import { test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { assemble } from "../assemble.mjs";
import { launchProfile, project, serve, site, servedForTheFile } from "./browser.mjs";

const SAVE = "steelbarrage.save";
const shots = process.env.SB_WEB_SHOTS || join(project, "build/web/shots");
mkdirSync(shots, { recursive: true });
let server, browser;
servedForTheFile((opened) => ({ server, browser } = opened));

const until = (page, condition, arg) => page.waitForFunction(condition, arg, { timeout: 60000 });
// Until an asynchronous condition in the page holds.
async function eventually(page, condition, what) {
  for (const deadline = Date.now() + 60000; Date.now() < deadline; await page.waitForTimeout(100))
    if (await page.evaluate(condition)) return;
  throw new Error("never: " + what);
}
const buildOf = (page) => page.evaluate(() => document.getElementById("site").textContent);

// Opens the game in a page of the context and waits for the game pack, then for the worker to hold the build.
async function open(context, base) {
  const page = await context.newPage();
  page.on("pageerror", (error) => console.log("page error:", error.message));
  await page.goto(base + "?seed=4");
  await until(page, () => window.steelbarrage && window.steelbarrage.loaded);
  await eventually(page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!registration && !!registration.active && !registration.installing && !registration.waiting;
  }, "the worker holds the build");
  return page;
}

// From the loading screen's play button through the title to the battle, by mouse at 1136x640.
async function playToBattle(page) {
  await page.waitForTimeout(700);
  await page.mouse.click(568, 320);
  await until(page, () => window.steelbarrage.screen === "MenuScreen");
  await page.waitForTimeout(2000);
  await page.mouse.click(568, 550);
  await until(page, () => window.steelbarrage.screen === "GameScreen");
}

test("the manifest is valid, the page is installable and carries the home-screen tags", async () => {
  const profile = mkdtempSync(join(tmpdir(), "sb-profile-"));
  const context = await launchProfile(profile, { viewport: { width: 1136, height: 640 } });
  const page = await open(context, server.url);
  const cdp = await context.newCDPSession(page);
  const manifest = await cdp.send("Page.getAppManifest");
  assert.deepEqual(manifest.errors, []);
  const data = JSON.parse(manifest.data);
  assert.equal(data.name, "Steel Barrage");
  assert.equal(data.display, "fullscreen");
  assert.equal(data.orientation, "landscape");
  assert.match(data.background_color, /^#[0-9a-f]{6}$/);
  assert.match(data.theme_color, /^#[0-9a-f]{6}$/);
  const icons = data.icons.map((icon) => `${icon.sizes} ${icon.purpose}`).sort();
  assert.deepEqual(icons, ["192x192 any", "512x512 any", "512x512 maskable"]);
  // Each icon is there, a PNG of the size it claims.
  for (const icon of data.icons) {
    const bytes = Buffer.from(await page.evaluate(async (src) => Array.from(new Uint8Array(await (await fetch(src)).arrayBuffer())), icon.src));
    assert.equal(bytes.toString("latin1", 1, 4), "PNG");
    assert.equal(`${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`, icon.sizes);
  }
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  // What the audits of a page look for first: a zoomable page (the canvas alone refuses gestures), a
  // description and a language.
  const tags = await page.evaluate(() => ({
    touchIcon: !!document.querySelector('link[rel="apple-touch-icon"]'),
    capable: document.querySelector('meta[name="apple-mobile-web-app-capable"]')?.content,
    bar: document.querySelector('meta[name="apple-mobile-web-app-status-bar-style"]')?.content,
    zoomable: !/user-scalable=no|maximum-scale/.test(document.querySelector('meta[name="viewport"]').content),
    canvasGestures: getComputedStyle(document.getElementById("canvas")).touchAction,
    described: document.querySelector('meta[name="description"]')?.content.length > 50,
    lang: document.documentElement.lang,
  }));
  assert.deepEqual(tags, { touchIcon: true, capable: "yes", bar: "black-translucent", zoomable: true, canvasGestures: "none", described: true, lang: "en" });
  await context.close();
  rmSync(profile, { recursive: true, force: true });
});

test("after one visit the game starts offline and plays; a repeat visit fetches only the page's worker", async () => {
  const context = await browser.newContext({ viewport: { width: 1136, height: 640 } });
  const first = await open(context, server.url);
  await first.close();

  // Online again: what is not served by the worker is at most the page and the worker's update check.
  const served = server.responses.length;
  const again = await context.newPage();
  const network = [];
  again.on("response", (response) => response.fromServiceWorker() || network.push(new URL(response.url()).pathname));
  await again.goto(server.url + "?seed=4");
  await until(again, () => window.steelbarrage.loaded);
  const fromServer = server.responses.slice(served).map((r) => r.path);
  for (const path of [...network, ...fromServer]) assert.ok(["/", "/sw.js"].includes(path), `fetched ${path}`);
  await again.close();

  await context.setOffline(true);
  const offline = await context.newPage();
  await offline.goto(server.url + "?seed=4");
  await until(offline, () => window.steelbarrage.loaded);
  assert.ok(await offline.evaluate(async () => (await document.fonts.ready, document.fonts.check('900 16px "League Spartan"'))
    && [...document.fonts].every((font) => font.status === "loaded")), "the page's face offline");
  await playToBattle(offline);
  await offline.close();
  await context.close();
});

test("a new build takes over at the next start, drops the old cache and keeps the save", async () => {
  const work = mkdtempSync(join(tmpdir(), "sb-builds-"));
  const live = join(work, "live");
  cpSync(site, live, { recursive: true });
  // The second build: the same game with a changed style sheet, so that its files and its name differ.
  const source = join(work, "source");
  cpSync(join(project, "web"), source, { recursive: true, filter: (path) => !path.includes("node_modules") });
  writeFileSync(join(source, "page.css"), readFileSync(join(source, "page.css"), "utf8") + "/* the next build */\n");
  const next = join(work, "next");
  assemble({
    source,
    build: process.env.SB_WEB_BUILD || join(project, "build/web"),
    assets: process.env.SB_WEB_ASSETS || join(project, "build/debug/assets"),
    out: next,
  });
  const own = await serve(live);
  try {
    const context = await browser.newContext({ viewport: { width: 1136, height: 640 } });
    const first = await open(context, own.url);
    const firstBuild = await buildOf(first);
    const [firstCache] = await first.evaluate(() => caches.keys());
    await first.evaluate((key) => localStorage.setItem(key, '{"mission": {"int": 3}}'), SAVE);
    await first.close();

    rmSync(live, { recursive: true, force: true });
    cpSync(next, live, { recursive: true });

    // The start after the new build arrived still plays the old one, while the new one is fetched.
    const during = await context.newPage();
    await during.goto(own.url + "?seed=4");
    await until(during, () => window.steelbarrage.loaded);
    assert.equal(await buildOf(during), firstBuild);
    await eventually(during, async () => !!(await navigator.serviceWorker.getRegistration()).waiting, "the new build waits");
    assert.equal(await buildOf(during), firstBuild);
    await during.close();

    const later = await context.newPage();
    await later.goto(own.url + "?seed=4");
    await until(later, () => window.steelbarrage && window.steelbarrage.loaded);
    assert.notEqual(await buildOf(later), firstBuild);
    const caches = await later.evaluate(() => caches.keys());
    assert.equal(caches.length, 1);
    assert.notEqual(caches[0], firstCache);
    assert.equal(JSON.parse(await later.evaluate((key) => localStorage.getItem(key), SAVE)).mission.int, 3);
    await context.close();
  } finally {
    own.close();
    rmSync(work, { recursive: true, force: true });
  }
});

test("an upright phone is asked to turn; a phone held sideways and a desktop window are not", async () => {
  const cases = [
    { viewport: { width: 390, height: 844 }, touch: true, shown: true, name: "phone-portrait" },
    { viewport: { width: 844, height: 390 }, touch: true, shown: false, name: "phone-landscape" },
    { viewport: { width: 600, height: 900 }, touch: false, shown: false, name: "desktop-portrait" },
  ];
  for (const { viewport, touch, shown, name } of cases) {
    const context = await browser.newContext({ viewport, deviceScaleFactor: touch ? 3 : 1, hasTouch: touch, isMobile: touch });
    const page = await context.newPage();
    const faces = [];
    page.on("response", (response) => /\.otf$/.test(response.url()) && faces.push(response));
    await page.goto(server.url + "?seed=4&store=memory");
    await until(page, () => window.steelbarrage.loaded);
    assert.equal(await page.isVisible("#turn"), shown, name);
    if (shown) {
      // The hint is set in the game's face, loaded from the site, not in a fallback.
      const face = await page.evaluate(async () => {
        await document.fonts.ready;
        const loaded = [...document.fonts].filter((font) => font.status === "loaded").map((font) => font.family);
        return { loaded, family: getComputedStyle(document.querySelector("#turn p")).fontFamily.split(",")[0] };
      });
      assert.deepEqual(face, { loaded: ["League Spartan"], family: '"League Spartan"' }, name);
      const headers = await faces[0].allHeaders();
      assert.deepEqual([headers["content-type"], headers["cache-control"]], ["font/otf", "public, max-age=31536000, immutable"]);
    }
    await page.screenshot({ path: join(shots, `turn-${name}.png`) });
    await context.close();
  }
});

// Headless Chromium has neither an installed mode nor an orientation to lock: the page's view of its display
// mode is set before it runs, and the lock records what it is asked.
test("installed or full screen, the game locks the phone sideways; in a browser tab it does not", async () => {
  const cases = [
    { name: "a browser tab", mode: "browser", fullscreen: false, locks: [] },
    { name: "installed full screen", mode: "fullscreen", fullscreen: false, locks: ["landscape"] },
    { name: "added to the home screen", mode: "standalone", fullscreen: false, locks: ["landscape"] },
    { name: "a tab turned full screen", mode: "browser", fullscreen: true, locks: ["landscape"] },
  ];
  for (const { name, mode, fullscreen, locks } of cases) {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    await context.addInitScript((mode) => {
      const matchMedia = window.matchMedia.bind(window);
      window.matchMedia = (query) => {
        const asked = /^\(display-mode: (\w+)\)$/.exec(query);
        return asked ? { matches: asked[1] === mode, media: query } : matchMedia(query);
      };
      window.locksAsked = [];
      screen.orientation.lock = (orientation) => {
        window.locksAsked.push(orientation);
        return Promise.resolve();
      };
    }, mode);
    const page = await context.newPage();
    await page.goto(server.url + "?seed=4&store=memory");
    await until(page, () => window.steelbarrage.loaded);
    if (fullscreen) {
      await page.evaluate(() => document.documentElement.requestFullscreen());
      await until(page, () => !!document.fullscreenElement);
    }
    // The lock is asked as the change is heard, not later.
    await page.waitForTimeout(100);
    assert.deepEqual(await page.evaluate(() => window.locksAsked), locks, name);
    await context.close();
  }
});
