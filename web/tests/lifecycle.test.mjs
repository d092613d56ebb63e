// The page hidden (a tab switched, a phone's browser put away) is the application inactive: no frames and no
// sound; shown again, the game goes on and so does its sound.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launch, serve } from "./browser.mjs";

let server, browser;

before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser.close();
  server.close();
});

// What a browser does when the page is hidden or shown.
async function setVisible(page, visible) {
  await page.evaluate((shown) => {
    Object.defineProperty(document, "visibilityState", { value: shown ? "visible" : "hidden", configurable: true });
    Object.defineProperty(document, "hidden", { value: !shown, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, visible);
}

const framesIn = async (page, milliseconds) => {
  const before = await page.evaluate(() => window.steelbarrage.framesRun);
  await page.waitForTimeout(milliseconds);
  return (await page.evaluate(() => window.steelbarrage.framesRun)) - before;
};

test("a hidden page runs no frames and is silent, and goes on when shown", async () => {
  const page = await browser.newPage({ viewport: { width: 1136, height: 640 } });
  await page.goto(server.url + "?store=memory&seed=2");
  await page.waitForFunction(() => window.steelbarrage.loaded, null, { timeout: 60000 });
  await page.waitForTimeout(700);
  await page.mouse.click(568, 320);  // the first press opens the sound
  await page.waitForFunction(() => window.steelbarrage.screen === "MenuScreen");
  await page.waitForFunction(() => Module.steelbarrageAudio.context && Module.steelbarrageAudio.context.state === "running");
  assert.ok((await framesIn(page, 500)) > 1);

  await setVisible(page, false);
  await page.waitForFunction(() => Module.steelbarrageAudio.context.state === "suspended");
  assert.equal(await page.evaluate(() => Module._sb_audio_paused()), 1);
  assert.equal(await framesIn(page, 500), 0);

  await setVisible(page, true);
  await page.waitForFunction(() => Module.steelbarrageAudio.context.state === "running");
  assert.equal(await page.evaluate(() => Module._sb_audio_paused()), 0);
  assert.ok((await framesIn(page, 500)) > 1);
  await page.close();
});

test("a lost graphics context stops the frames and the sound, and says so with a Reload button", async () => {
  const page = await browser.newPage({ viewport: { width: 1136, height: 640 } });
  await page.goto(server.url + "?store=memory&seed=2");
  await page.waitForFunction(() => window.steelbarrage.loaded, null, { timeout: 60000 });
  await page.waitForTimeout(700);
  await page.mouse.click(568, 320);
  await page.waitForFunction(() => Module.steelbarrageAudio.context && Module.steelbarrageAudio.context.state === "running");
  assert.ok((await framesIn(page, 300)) > 1);

  await page.evaluate(() => document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context").loseContext());
  await page.waitForSelector("#failure:not([hidden]) #reload");
  await page.waitForFunction(() => Module.steelbarrageAudio.context.state === "suspended");
  assert.equal(await page.evaluate(() => Module._sb_audio_paused()), 1);
  assert.equal(await framesIn(page, 500), 0);
  // Shown again while the graphics are gone, the game still stands still.
  await setVisible(page, false);
  await setVisible(page, true);
  assert.equal(await framesIn(page, 300), 0);
  assert.equal(await page.evaluate(() => Module.steelbarrageAudio.context.state), "suspended");
  await page.close();
});
