// Lighthouse's audit of the built page (accessibility, best practices, SEO), in Debian's Chromium, over the
// site served as scripts/web serves it. Prints each category's score and every audit that did not pass; a JSON
// report goes to build/web/lighthouse.json. Not a test: a run takes about a minute.
// Usage: (cd web/audit && npm ci) && node web/audit/lighthouse.mjs [SITE_DIR]
import { spawn, execFileSync } from "node:child_process";
import { once } from "node:events";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";

const project = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const site = resolve(process.argv[2] || join(project, "build/web/site"));
const chromium = process.env.SB_CHROMIUM ||
  ["chromium", "chromium-browser", "google-chrome"].map((name) => {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      return "";
    }
  }).find(Boolean);

const server = spawn(process.execPath, [join(project, "web/serve.mjs"), site, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
const [url] = await once(createInterface({ input: server.stdout }), "line");
const chrome = await chromeLauncher.launch({
  chromePath: chromium,
  chromeFlags: ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
    ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
});
try {
  const result = await lighthouse(url.trim(), {
    port: chrome.port, output: "json", logLevel: "error",
    onlyCategories: ["accessibility", "best-practices", "seo"],
    formFactor: "mobile", screenEmulation: { mobile: true, width: 844, height: 390, deviceScaleFactor: 3 },
  });
  const { categories, audits } = result.lhr;
  for (const category of Object.values(categories)) {
    console.log(`${category.title}: ${category.score}`);
    for (const ref of category.auditRefs) {
      const audit = audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1) console.log(`  ${audit.id} (${audit.score}): ${audit.title}`);
    }
  }
  mkdirSync(join(project, "build/web"), { recursive: true });
  writeFileSync(join(project, "build/web/lighthouse.json"), result.report);
} finally {
  await chrome.kill();
  server.kill();
}
