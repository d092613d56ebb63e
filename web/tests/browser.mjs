// What every browser test needs: the site served on a free port and Debian's Chromium, headless, with WebGL 2
// through SwiftShader.
import { spawn, execFileSync } from "node:child_process";
import { once } from "node:events";
import { dirname, join, resolve } from "node:path";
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
// site folder).
export async function serve(root = site) {
  const server = spawn(process.execPath, [join(here, "..", "serve.mjs"), root, "--port", "0", "--mount", `test-scripts=${join(here, "scripts")}`],
    { stdio: ["ignore", "pipe", "inherit"] });
  const [chunk] = await once(server.stdout, "data");
  return { url: chunk.toString().trim(), close: () => server.kill() };
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
      "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
      "--disable-quic", "--autoplay-policy=no-user-gesture-required",
    ],
  });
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
