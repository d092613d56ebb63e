// Saves in the browser, made as a player makes them (clicks, a hidden page, a reload): localStorage keeps the
// game across reloads; a damaged value is kept aside and a new game starts; storage that is off, or refuses
// to write, leaves a notice outside the stage (or one a tap puts away) and a game that plays on.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servedForTheFile } from "./browser.mjs";

const KEY = "steelbarrage.save";
let server, browser;
servedForTheFile((opened) => ({ server, browser } = opened));

const until = (page, condition) => page.waitForFunction(condition, null, { timeout: 60000 });
const saved = (page) => page.evaluate((key) => JSON.parse(localStorage.getItem(key)), KEY);
const noticeText = (page) => page.evaluate(() => (document.getElementById("notice").hidden ? null : document.getElementById("notice").textContent));

// From the loading screen to the title by the play button, as a player clicks (the stage fills 1136x640).
async function toTitle(page) {
  await until(page, () => window.steelbarrage.loaded);
  await page.waitForTimeout(700);
  await page.mouse.click(568, 320);
  await until(page, () => window.steelbarrage.screen === "MenuScreen");
}
async function toBattle(page) {
  await toTitle(page);
  await page.waitForTimeout(2200);
  await page.mouse.click(568, 550);
  await until(page, () => window.steelbarrage.screen === "GameScreen");
  await page.waitForTimeout(1000);
}
// What a browser does when the tab is switched away.
const hide = (page) => page.evaluate(() => {
  Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
  Object.defineProperty(document, "hidden", { value: true, configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
});
// A saved number replaced, in the type the save gives it.
const withNumber = (field, value) => ({ [Object.keys(field)[0]]: value });
const tankField = (save, tank, name) => Object.values(save[tank].record.find(([field]) => field === name)[1])[0];

test("a purchase is saved at once and again when the page is hidden, and a reload plays on from the save", async () => {
  const context = await browser.newContext({ viewport: { width: 1136, height: 640 } });
  const page = await context.newPage();
  await page.goto(server.url + "?seed=5");
  await toTitle(page);
  assert.equal(await saved(page), null, "nothing saved before a leave");
  await hide(page);
  const fresh = await saved(page);
  assert.equal(Object.values(fresh.mission)[0], 1);

  // Coins earned and the tutorial done, as a long game would leave them.
  fresh.money = withNumber(fresh.money, 20000);
  fresh.isTutorComplete = { bool: true };
  await page.evaluate(([key, save]) => localStorage.setItem(key, JSON.stringify(save)), [KEY, fresh]);
  await page.reload();
  await toBattle(page);
  await page.mouse.click(42, 572);  // the garage
  await page.waitForTimeout(300);
  await page.mouse.click(324, 241);  // tank 1's damage, for 10
  await page.waitForTimeout(300);
  assert.equal(tankField(await saved(page), "hero_1", "lvlDamage"), 2, "the purchase saved at once");
  await hide(page);
  const bought = await saved(page);
  assert.equal(tankField(bought, "hero_1", "lvlDamage"), 2);
  assert.equal(Object.values(bought.money)[0], 19990);

  await page.reload();
  await toTitle(page);
  await hide(page);
  // The same game, saved again with the time of the new save.
  const again = await saved(page);
  assert.ok(Object.values(again.savedAt)[0] >= Object.values(bought.savedAt)[0]);
  delete again.savedAt;
  delete bought.savedAt;
  assert.deepEqual(again, bought);
  await context.close();
});

test("a value that does not parse is kept aside and a new game starts", async () => {
  const context = await browser.newContext({ viewport: { width: 1136, height: 640 } });
  const page = await context.newPage();
  await page.goto(server.url + "no-such-page");  // the site's origin, to seed its storage
  await page.evaluate((key) => {
    localStorage.setItem(key, '{"mission": {"int": 4}, "money": ');
    localStorage.setItem(key + ".damaged-1", "an older damaged one");
  }, KEY);
  await page.goto(server.url + "?seed=5");
  await toTitle(page);
  const kept = await page.evaluate((key) => [localStorage.getItem(key + ".damaged-1"), localStorage.getItem(key + ".damaged-2")], KEY);
  assert.deepEqual(kept, ["an older damaged one", '{"mission": {"int": 4}, "money": ']);
  assert.equal(await noticeText(page), null);
  await hide(page);
  assert.equal(Object.values((await saved(page)).mission)[0], 1);
  await context.close();
});

test("storage that is off or full gives a notice off the stage, and a game that plays on", async () => {
  const cases = [
    {
      name: "off, with bars above and below the stage",
      viewport: { width: 800, height: 600 },
      block: () => Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } }),
      notice: /progress lasts until the page closes/,
    },
    {
      name: "off, on a screen large enough for the stage at twice its size",
      viewport: { width: 2272, height: 1400 },
      block: () => Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } }),
      notice: /progress lasts until the page closes/,
      stageScale: 2,
    },
    {
      name: "full, with no bar",
      viewport: { width: 1136, height: 640 },
      block: () => { Storage.prototype.setItem = () => { throw new DOMException("full", "QuotaExceededError"); }; },
      notice: /refused to save/,
    },
  ];
  for (const { name, viewport, block, notice, stageScale = 1 } of cases) {
    const context = await browser.newContext({ viewport });
    await context.addInitScript(block);
    const page = await context.newPage();
    await page.goto(server.url + "?seed=5");
    await until(page, () => window.steelbarrage.loaded);
    await page.waitForTimeout(700);
    // The play button, through the letterbox.
    const scale = Math.min(viewport.width / 1136, viewport.height / 640, stageScale);
    const top = (viewport.height - 640 * scale) / 2;
    await page.mouse.click(viewport.width / 2, top + 320 * scale);
    await until(page, () => window.steelbarrage.screen === "MenuScreen");
    await hide(page);
    assert.match((await noticeText(page)) || "", notice, name);
    const box = await page.locator("#notice").boundingBox();
    if (top >= box.height) {
      assert.ok(box.y + box.height <= top + 0.5, `${name}: the notice is in the bar (${box.y + box.height} > ${top})`);
    } else {
      await page.locator("#notice").click();
      assert.equal(await noticeText(page), null, `${name}: a tap puts the notice away`);
    }
    await context.close();
  }
});
