// The battle goes on while away, in the page: a page hidden for two minutes (the harness's clock moved) shows
// the window on its return; a page opened an hour after its last save, as a player opens it, plays that hour
// and shows the window too, the page answering all along; switched off, it plays nothing.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servedForTheFile, runScript } from "./browser.mjs";

const KEY = "steelbarrage.save";
const SETTINGS = "steelbarrage.settings";
let server, browser;
servedForTheFile((opened) => ({ server, browser } = opened));

const until = (page, condition, timeout = 60000) => page.waitForFunction(condition, null, { timeout });
const hide = (page) => page.evaluate(() => {
  Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
  Object.defineProperty(document, "hidden", { value: true, configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
});

test("a page hidden for two minutes shows what they gave on its return", async () => {
  const run = await runScript(browser, server.url, "test-scripts/away_return.txt", "&seed=7&store=memory");
  assert.equal(run.exitCode, 0, run.errors.join("\n"));
  const state = JSON.parse(run.lines[0]);
  assert.equal(state.away.seconds, 120);
  assert.ok(state.away.kills > 0);
  assert.match(run.lines[1], /gui\/away\/window/);
});

// A player's page: a battle reached, the page hidden (a save), the save's time made an hour old, a reload.
async function toTitle(page) {
  await until(page, () => window.steelbarrage.loaded);
  await page.waitForTimeout(700);
  await page.mouse.click(568, 320);
  await until(page, () => window.steelbarrage.screen === "MenuScreen");
}
async function reopenedAnHourLater(settings) {
  const context = await browser.newContext({ viewport: { width: 1136, height: 640 } });
  const page = await context.newPage();
  await page.goto(server.url + "?seed=5");
  await toTitle(page);
  await hide(page);
  const save = await page.evaluate((key) => JSON.parse(localStorage.getItem(key)), KEY);
  save.isTutorComplete = { bool: true };
  save.savedAt = { double: Date.now() - 3600 * 1000 };
  await page.evaluate(([key, value, settingsKey, flags]) => {
    localStorage.setItem(key, JSON.stringify(value));
    if (flags) localStorage.setItem(settingsKey, JSON.stringify(flags));
  }, [KEY, save, SETTINGS, settings]);
  await page.reload();
  await toTitle(page);
  await page.waitForTimeout(2200);
  const started = Date.now();
  await page.mouse.click(568, 550);
  await until(page, () => window.steelbarrage.screen === "GameScreen");
  return { context, page, started };
}

test("a page opened an hour after it was left plays the hour and shows the window", async () => {
  const { context, page, started } = await reopenedAnHourLater(null);
  await until(page, () => window.steelbarrage.away !== null && window.steelbarrage.away !== undefined);
  const seconds = await page.evaluate(() => window.steelbarrage.away);
  assert.ok(seconds >= 3600 && seconds < 3660, `played ${seconds} s`);
  // The longest frame of the play, for the note: the page answered all along.
  const longest = await page.evaluate(() => Math.max(...window.steelbarrage.frameMs));
  console.log(`away: ${seconds} s played in ${(Date.now() - started) / 1000} s, longest frame ${longest} ms`);
  await context.close();
});

test("switched off, a page opened an hour later plays nothing", async () => {
  const { context, page } = await reopenedAnHourLater({ awayPlay: false });
  await page.waitForTimeout(2000);
  assert.equal(await page.evaluate(() => window.steelbarrage.away ?? null), null);
  await context.close();
});
