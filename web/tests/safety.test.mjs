// What a link may do to the page: a scripted run never touches the player's save, scripts come only from the
// site, hostile sizes and counts are refused with a message, and every failure to load shows a message with a
// Reload button instead of a spinner that never ends.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servedForTheFile } from "./browser.mjs";

const KEY = "steelbarrage.save";
const SAVE = '{"isTutorComplete":{"bool":true},"maxHeroLevel":{"int":10},"mission":{"int":3},"money":{"double":1234.5}}';
let server, browser;
servedForTheFile((opened) => ({ server, browser } = opened));

const storage = (page) => page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)])));
const shown = (page) => page.evaluate(() => ({
  failure: document.getElementById("failure").hidden ? null : document.getElementById("failure-text").textContent,
  reload: !document.getElementById("failure").hidden && document.getElementById("reload").offsetParent !== null,
  spinner: !document.getElementById("loading").hidden,
}));
const hide = (page) => page.evaluate(() => {
  Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
  Object.defineProperty(document, "hidden", { value: true, configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
});

test("a scripted page leaves the player's save as it was, and scripts from elsewhere are refused", async () => {
  const wipe = "until loaded\nset money 0\nset maxHeroLevel 1\nset isTutorComplete false\npress 568 320\nuntil screen MenuScreen\nquit\n";
  const elsewhere = server.url.replace("127.0.0.1", "localhost") + "test-scripts/wipe.txt";
  const cases = [
    { name: "a data: script", script: "data:text/plain," + encodeURIComponent(wipe), refused: true },
    { name: "another origin's script", script: elsewhere, refused: true },
    { name: "a javascript: script", script: "javascript:localStorage.clear()", refused: true },
    { name: "a script on another host, written without its scheme", script: "//" + new URL(elsewhere).host + "/test-scripts/wipe.txt", refused: true },
    { name: "this site's script with a leave", script: "test-scripts/wipe.txt", refused: false },
    { name: "this site's script played on, then hidden", script: "test-scripts/wipe.txt", then: true, refused: false },
  ];
  for (const { name, script, refused, then } of cases) {
    const context = await browser.newContext({ viewport: { width: 1136, height: 640 } });
    const page = await context.newPage();
    await page.goto(server.url + "no-such-page");  // the site's origin, to seed its storage
    await page.evaluate(([key, save]) => localStorage.setItem(key, save), [KEY, SAVE]);
    const asked = [];
    page.on("request", (request) => request.resourceType() !== "document" && asked.push(request.url()));
    await page.goto(`${server.url}?seed=4&script=${encodeURIComponent(script)}${then ? "&then=play" : ""}`);
    await page.waitForFunction(() => window.steelbarrage.exitCode !== null, null, { timeout: 60000 });
    const result = await page.evaluate(() => window.steelbarrage);
    if (refused) {
      assert.equal(result.exitCode, 2, name);
      assert.match((await shown(page)).failure || "", /takes a file of this site/, name);
      assert.ok((await shown(page)).reload, name);
      assert.ok(!asked.some((url) => url.includes("wipe") || url.endsWith(".wasm")), `${name}: nothing fetched`);
    } else {
      assert.equal(result.exitCode, 0, `${name}: ${result.errors.join("\n")}`);
      if (then) {
        await page.waitForFunction(() => window.steelbarrage.screen === "MenuScreen");
        await hide(page);
      }
    }
    assert.deepEqual(await storage(page), { [KEY]: SAVE }, name);
    await context.close();
  }
});

test("a file that does not arrive shows a message with a Reload button, and no spinner", async () => {
  const cases = [
    { name: "the game's JavaScript", pattern: "**/steelbarrage.*.js", message: /could not be loaded/ },
    { name: "the WebAssembly", pattern: "**/steelbarrage.*.wasm", message: /could not be loaded/ },
    { name: "the bootstrap pack", pattern: "**/assets/bootstrap/**", message: /bootstrap/ },
    { name: "the game pack", pattern: "**/assets/game/**", message: /'game'/ },
  ];
  for (const { name, pattern, message } of cases) {
    const page = await browser.newPage();
    await page.route(pattern, (route) => route.abort());
    await page.goto(server.url + "?store=memory&seed=1");
    await page.waitForSelector("#failure:not([hidden])", { timeout: 60000 });
    const seen = await shown(page);
    assert.match(seen.failure, message, name);
    assert.ok(seen.reload && !seen.spinner, name);
    if (name === "the game pack") {
      // Once the connection is back, the button brings the game.
      await page.unroute(pattern);
      await Promise.all([page.waitForEvent("load"), page.click("#reload")]);
      await page.waitForFunction(() => window.steelbarrage.loaded, null, { timeout: 60000 });
    }
    await page.close();
  }
});

test("a hostile size, seed or frame count is refused with a message, and the tab answers", async () => {
  const cases = [
    { query: "?window=100000x100000&store=memory", message: /\?window needs WxH, each from 1 to 4096/ },
    { query: "?window=0x0&store=memory", message: /\?window needs WxH/ },
    { query: "?seed=abc&store=memory", message: /--seed needs a whole number, got 'abc'/ },
    { query: "?seed=1&script=test-scripts/endless.txt", message: /2: frame: would run 9223372036854775807 frames/ },
  ];
  for (const { query, message } of cases) {
    const page = await browser.newPage({ viewport: { width: 1136, height: 640 } });
    await page.goto(server.url + query);
    await page.waitForFunction(() => window.steelbarrage.exitCode !== null, null, { timeout: 60000 });
    assert.equal(await page.evaluate(() => window.steelbarrage.exitCode), 2, query);
    assert.match((await shown(page)).failure || "", message, query);
    assert.equal(await page.evaluate(() => 6 * 7), 42, `${query}: the tab answers`);
    const size = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    assert.ok(size[0] <= 4096 && size[1] <= 4096, `${query}: canvas ${size}`);
    await page.close();
  }
});
