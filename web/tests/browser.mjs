// What every browser test needs: the site served on a free port and Debian's Chromium, headless, with WebGL 2
// through SwiftShader.
import { spawn, execFileSync } from "node:child_process";
import { once } from "node:events";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const here = dirname(fileURLToPath(import.meta.url));
export const project = resolve(here, "../..");
export const site = resolve(process.env.SB_WEB_SITE || join(project, "build/web/site"));

// Chromium from a setting, else from PATH.
function chromiumPath() {
  if (process.env.SB_CHROMIUM) return process.env.SB_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (set SB_CHROMIUM)");
}

// The site on a free port, with the tests' scripts under test-scripts/ (served from here, not copied into the
// site folder). `responses` lists what the server sent since it started: { method, path, status, bytes }.
export async function serve(root = site) {
  const server = spawn(process.execPath,
    [join(here, "..", "serve.mjs"), root, "--port", "0", "--mount", `test-scripts=${join(here, "scripts")}`, "--log"],
    { stdio: ["ignore", "pipe", "inherit"] });
  const lines = createInterface({ input: server.stdout });
  const [url] = await once(lines, "line");
  const responses = [];
  lines.on("line", (line) => {
    const [method, path, status, bytes] = line.split(" ");
    responses.push({ method, path, status: Number(status), bytes: Number(bytes) });
  });
  return { url: url.trim(), responses, close: () => server.kill() };
}

const options = () => ({
  executablePath: chromiumPath(),
  headless: true,
  args: [
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-quic", "--autoplay-policy=no-user-gesture-required",
  ],
});

export async function launch() {
  return chromium.launch(options());
}

// The site served and a browser for a whole test file: started before its first test, closed after its last;
// `take` is handed both once they are up.
export function servedForTheFile(take) {
  let opened;
  before(async () => {
    opened = { server: await serve(), browser: await launch() };
    take(opened);
  });
  after(async () => {
    await opened.browser.close();
    opened.server.close();
  });
}

// A browser with a profile of its own on disk, as a player's is (a launched one is private, like a private
// window, where nothing can be installed).
export async function launchProfile(folder, context = {}) {
  return chromium.launchPersistentContext(folder, { ...options(), ...context });
}

// Opens the page and waits for a scripted run to end; gives window.steelbarrage.
export async function runScript(browser, base, script, query = "", viewport = { width: 1136, height: 640 }) {
  const page = await browser.newPage({ viewport });
  await page.goto(`${base}?script=${encodeURIComponent(script)}${query}`);
  await page.waitForFunction(() => window.steelbarrage && window.steelbarrage.exitCode !== null, null, { timeout: 120000 });
  const result = await page.evaluate(() => window.steelbarrage);
  await page.close();
  return result;
}
