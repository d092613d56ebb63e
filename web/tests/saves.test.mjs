// Saves in the browser: localStorage keeps the game across reloads; a damaged value is kept aside and a new
// game starts; storage that is off, or refuses to write, leaves a notice and a game that plays on.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launch, serve } from "./browser.mjs";

const KEY = "steelbarrage.save";
let server, browser;

before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser.close();
  server.close();
});

// Runs a script in a page of `context` (whose localStorage its pages share) over the browser's store.
async function play(context, script) {
  const page = await context.newPage();
  page.on("pageerror", (error) => console.log("page error:", error.message));
  await page.goto(`${server.url}?seed=5&script=test-scripts/${script}`);
  await page.waitForFunction(() => window.steelbarrage.exitCode !== null, null, { timeout: 120000 });
  const result = await page.evaluate(() => window.steelbarrage);
  result.notice = await page.evaluate(() => (document.getElementById("notice").hidden ? null : document.getElementById("notice").textContent));
  result.storage = await page.evaluate(() => {
    try {
      return Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)]));
    } catch {
      return null;
    }
  });
  await page.close();
  assert.equal(result.exitCode, 0, result.errors.join("\n"));
  result.state = JSON.parse(result.lines[result.lines.length - 1]);
  return result;
}

test("a save made in the page survives a reload", async () => {
  const context = await browser.newContext();
  const promoted = await play(context, "promote.txt");
  assert.equal(promoted.state.gameData.rankId, 1);
  assert.equal(promoted.state.saves, 1);
  const reloaded = await play(context, "state.txt");
  assert.equal(reloaded.state.gameData.rankId, 1);
  assert.equal(reloaded.state.gameData.mission, 2);
  assert.deepEqual(Object.keys(reloaded.storage), [KEY]);
  await context.close();
});

test("a value that does not parse is kept aside and a new game starts", async () => {
  const context = await browser.newContext();
  await context.addInitScript(([key]) => {
    if (!sessionStorage.getItem("seeded")) {
      localStorage.setItem(key, '{"mission": {"int": 4}, "money": ');
      localStorage.setItem(key + ".damaged-1", "an older damaged one");
      sessionStorage.setItem("seeded", "1");
    }
  }, [KEY]);
  const fresh = await play(context, "state.txt");
  assert.equal(fresh.state.gameData.mission, 1);
  assert.equal(fresh.storage[KEY + ".damaged-1"], "an older damaged one");
  assert.equal(fresh.storage[KEY + ".damaged-2"], '{"mission": {"int": 4}, "money": ');
  assert.equal(fresh.notice, null);
  await context.close();
});

test("storage that is off or full gives a notice and a game that plays on", async () => {
  const cases = [
    {
      name: "off",
      script: "state.txt",
      block: () => Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } }),
      notice: /progress lasts until the page closes/,
    },
    {
      name: "full",
      script: "promote.txt",
      block: () => { Storage.prototype.setItem = () => { throw new DOMException("full", "QuotaExceededError"); }; },
      notice: /refused to save/,
    },
  ];
  for (const { name, script, block, notice } of cases) {
    const context = await browser.newContext();
    await context.addInitScript(block);
    const result = await play(context, script);
    assert.match(result.notice || "", notice, name);
    assert.ok(result.state.gameData, name);
    await context.close();
  }
});

test("a purchase is saved at once, saved again when the page is hidden, and is there after a reload", async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${server.url}?seed=5&script=test-scripts/purchase.txt&then=play`);
  await page.waitForFunction(() => window.steelbarrage.exitCode !== null, null, { timeout: 120000 });
  const bought = await page.evaluate(() => window.steelbarrage);
  assert.equal(bought.exitCode, 0, bought.errors.join("\n"));
  const before = JSON.parse(bought.lines[bought.lines.length - 1]);
  assert.equal(before.gameData.tanks[0].lvlDamage, 2);
  // The purchase is in localStorage at once, before the tab is ever switched away.
  const stored = JSON.parse(await page.evaluate((key) => localStorage.getItem(key), KEY));
  assert.deepEqual(stored.hero_1.record.find(([name]) => name === "lvlDamage"), ["lvlDamage", { int: 2 }]);
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  assert.notEqual(await page.evaluate((key) => localStorage.getItem(key), KEY), null, "hiding saved");
  await page.close();
  const reloaded = await play(context, "state.txt");
  assert.equal(reloaded.state.gameData.tanks[0].lvlDamage, 2);
  assert.equal(reloaded.state.gameData.money, before.gameData.money);
  await context.close();
});
