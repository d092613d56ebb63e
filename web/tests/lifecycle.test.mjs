// The page hidden (a tab switched, a phone's browser put away) is the application inactive: no frames and no
// sound; shown again, the game goes on and so does its sound.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servedForTheFile } from "./browser.mjs";

let server, browser;
servedForTheFile((opened) => ({ server, browser } = opened));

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

// The share of a page's picture that is not black (decoded in a blank page: the game's page takes no data: images).
async function litShare(page) {
  const png = (await page.screenshot()).toString("base64");
  const blank = await browser.newPage();
  const share = await blank.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const rgba = context.getImageData(0, 0, image.width, image.height).data;
    let lit = 0;
    for (let i = 0; i < rgba.length; i += 4) if (Math.max(rgba[i], rgba[i + 1], rgba[i + 2]) > 40) ++lit;
    return lit / (rgba.length / 4);
  }, png);
  await blank.close();
  return share;
}

test("a lost graphics context stops the frames and the sound until it is given back", async () => {
  const page = await browser.newPage({ viewport: { width: 1136, height: 640 } });
  await page.goto(server.url + "?store=memory&seed=2");
  await page.waitForFunction(() => window.steelbarrage.loaded, null, { timeout: 60000 });
  await page.waitForTimeout(700);
  await page.mouse.click(568, 320);
  await page.waitForFunction(() => Module.steelbarrageAudio.context && Module.steelbarrageAudio.context.state === "running");
  await page.waitForFunction(() => window.steelbarrage.screen === "MenuScreen");
  await page.waitForTimeout(2200);  // the title has popped in
  assert.ok((await framesIn(page, 300)) > 1);
  const title = await litShare(page);

  await page.evaluate(() => {
    window.loseContext = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    window.loseContext.loseContext();
  });
  await page.waitForSelector("#failure:not([hidden]) #reload");
  await page.waitForFunction(() => Module.steelbarrageAudio.context.state === "suspended");
  assert.equal(await page.evaluate(() => Module._sb_audio_paused()), 1);
  assert.equal(await framesIn(page, 500), 0);
  // Shown again while the graphics are gone, the game still stands still.
  await setVisible(page, false);
  await setVisible(page, true);
  assert.equal(await framesIn(page, 300), 0);
  assert.equal(await page.evaluate(() => Module.steelbarrageAudio.context.state), "suspended");

  // Given back: the pages are uploaded again, the title shows as before and the game and its sound go on.
  await page.evaluate(() => window.loseContext.restoreContext());
  await page.waitForSelector("#failure", { state: "hidden" });
  await page.waitForFunction(() => Module.steelbarrageAudio.context.state === "running");
  assert.ok((await framesIn(page, 500)) > 1);
  const restored = await litShare(page);
  console.log(`picture lit: ${(100 * title).toFixed(2)} % before the loss, ${(100 * restored).toFixed(2)} % after`);
  assert.ok(title > 0.1 && Math.abs(restored - title) < 0.02, `lit share ${restored} after, ${title} before`);
  await page.close();
});
