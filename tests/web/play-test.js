// tests/web/play-test.js - the browser build played in headless Chromium
//
// Run by scripts/web.sh --test with the page served on 127.0.0.1:
//   node tests/web/play-test.js URL OUTPUT_DIR
// Environment: CHROMIUM (the browser on PATH), PLAYWRIGHT_CORE (where the npm package is).
// One browser, one fresh context (its own empty storage) per viewport:
//   phone    390 x 844 CSS pixels, 3 device pixels each, touch
//   desktop  1280 x 720
// In each the built-in player (?autoplay=1) plays a level; the page must report it completed,
// the stored level one higher than where it started, and after a reload without the player
// the stored level must still be there. Screenshots go to OUTPUT_DIR; the desktop's frame time
// (the page's own measurement of the work per frame) is printed. A third context refuses the
// page its storage: the page must say so and the game must keep running. Two more take away
// WebAssembly and the module's file: the page must say what went wrong.
'use strict';

const fs = require('fs');
const path = require('path');
const { chromium } = require(process.env.PLAYWRIGHT_CORE || 'playwright-core');

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node tests/web/play-test.js URL OUTPUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const viewports = [
  { name: 'phone', options: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { name: 'desktop', options: { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 } },
];

// Fails the test with a message.
function check(condition, message) {
  if (!condition) throw new Error(message);
}

// The page's state object.
function pageState(page) {
  return page.evaluate(() => JSON.parse(JSON.stringify(window.snowpaint || null)));
}

// Waits until the page has reported the game's state (or failed).
async function waitForGame(page, what, timeoutMs) {
  await page.waitForFunction(() => window.snowpaint && (window.snowpaint.status === 'failed' || window.snowpaint.game),
                             null, { timeout: timeoutMs, polling: 100 });
  const state = await pageState(page);
  check(state.status !== 'failed', `${what}: the page failed: ${state.failure}`);
  return state;
}

// Waits until no copy to the browser's storage is running or asked for, twice in a row.
async function waitForStorage(page) {
  let quiet = 0;
  for (let i = 0; i < 100 && quiet < 3; ++i) {
    await page.waitForTimeout(200);
    const busy = await page.evaluate(() => !!(Module.snowpaintSyncing || Module.snowpaintSyncAgain));
    quiet = busy ? 0 : quiet + 1;
  }
}

// Plays one level in a fresh context, reloads, and checks what the page reports.
async function playIn(browser, viewport, base) {
  const context = await browser.newContext(viewport.options);
  const page = await context.newPage();
  const messages = [];
  page.on('console', (message) => messages.push(message.text()));
  page.on('pageerror', (error) => messages.push('page error: ' + error.message));
  try {
    await page.goto(base + '?autoplay=1', { waitUntil: 'load' });
    const first = await waitForGame(page, viewport.name, 60000);
    const startLevel = first.game.level;
    await page.waitForFunction(() => {
      const s = window.snowpaint;
      return s.status === 'failed' || (s.game && (s.game.finished || s.game.failed));
    }, null, { timeout: 240000, polling: 250 });
    const played = await pageState(page);
    check(played.status !== 'failed', `${viewport.name}: the page failed: ${played.failure}`);
    check(!played.game.failed, `${viewport.name}: the built-in player failed: ${played.game.failure}`);
    check(played.game.levelsCompleted === 1, `${viewport.name}: ${played.game.levelsCompleted} levels completed, not 1`);
    await page.waitForTimeout(500);
    const after = await pageState(page);
    check(after.game.level === startLevel + 1,
          `${viewport.name}: the stored level is ${after.game.level} after completing level ${startLevel}`);
    await page.screenshot({ path: path.join(outDir, `${viewport.name}-played.png`) });
    // Hiding the page pauses the game and stores the player's data; showing it resumes.
    const savesBefore = (await pageState(page)).storage.saves;
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction(() => window.snowpaint.game.paused, null, { timeout: 5000, polling: 50 });
    await waitForStorage(page);
    check((await pageState(page)).storage.saves > savesBefore, `${viewport.name}: hiding the page stored nothing`);
    await page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction(() => !window.snowpaint.game.paused, null, { timeout: 5000, polling: 50 });
    await waitForStorage(page);
    const stored = await pageState(page);
    check(stored.storage.loaded, `${viewport.name}: the browser's storage did not load`);
    check(!stored.storage.error, `${viewport.name}: storing failed: ${stored.storage.error}`);
    check(stored.storage.saves > 0, `${viewport.name}: nothing was stored`);

    await page.goto(base, { waitUntil: 'load' });
    const reloaded = await waitForGame(page, viewport.name + ' after the reload', 60000);
    check(reloaded.game.level === startLevel + 1,
          `${viewport.name}: after the reload the level is ${reloaded.game.level}, not ${startLevel + 1}`);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(outDir, `${viewport.name}-reloaded.png`) });
    // A real tap (phone) or click (desktop) on the sound switch, top right, changes its picture.
    const { width } = viewport.options.viewport;
    const button = { x: width - 40, y: 40 };
    const clip = { x: button.x - 36, y: button.y - 36, width: 72, height: 72 };
    const unswitched = await page.screenshot({ clip });
    if (viewport.options.hasTouch) await page.touchscreen.tap(button.x, button.y);
    else await page.mouse.click(button.x, button.y);
    await page.waitForTimeout(600);
    const switched = await page.screenshot({ clip });
    check(!unswitched.equals(switched), `${viewport.name}: the sound switch did not react to a ${viewport.options.hasTouch ? 'tap' : 'click'}`);
    await page.screenshot({ path: path.join(outDir, `${viewport.name}-sound-switched.png`) });
    const size = `${played.game.width}x${played.game.height}`;
    console.log(`web test: ${viewport.name}: level ${startLevel} completed in ${played.game.frames} frames, ` +
                `stored level ${reloaded.game.level} kept after the reload; frame ${size} pixels, ` +
                `${played.game.frameMs.toFixed(2)} ms of work per frame (median ${played.game.frameMedianMs.toFixed(2)} ms)`);
    return played.game;
  } catch (error) {
    console.error(`web test: ${viewport.name}: page messages:\n  ` + messages.slice(-30).join('\n  '));
    await page.screenshot({ path: path.join(outDir, `${viewport.name}-failure.png`) }).catch(() => {});
    throw error;
  } finally {
    await context.close();
  }
}

// The page told that the browser refuses its storage: a message, and the game goes on.
async function refusedStorage(browser, base) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  await context.addInitScript(() => {
    IDBFactory.prototype.open = function () { throw new DOMException('storage refused by the test', 'SecurityError'); };
  });
  const page = await context.newPage();
  try {
    await page.goto(base, { waitUntil: 'load' });
    const first = await waitForGame(page, 'refused storage', 60000);
    await page.waitForFunction(() => document.getElementById('storage').style.display === 'block', null, { timeout: 10000 });
    const text = await page.textContent('#storage');
    check(/refused to store/.test(text) && /storage refused by the test/.test(text),
          `refused storage: the page says "${text}"`);
    await page.waitForTimeout(1000);
    const later = await pageState(page);
    check(later.game.frames > first.game.frames, 'refused storage: the game stopped');
    await page.screenshot({ path: path.join(outDir, 'refused-storage.png') });
    console.log('web test: refused storage is reported on the page and the game keeps running');
  } finally {
    await context.close();
  }
}

// A browser without WebAssembly, and a module that does not arrive: a clear message each.
async function failingPages(browser, base) {
  const cases = [
    { name: 'no WebAssembly', prepare: (context) => context.addInitScript(() => { delete window.WebAssembly; }),
      expect: /needs WebAssembly/ },
    { name: 'module missing', prepare: (context) => context.route('**/snowpaint.wasm', (route) => route.abort()),
      expect: /could not start|could not be loaded/ },
  ];
  for (const entry of cases) {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    try {
      await entry.prepare(context);
      const page = await context.newPage();
      await page.goto(base, { waitUntil: 'load' });
      await page.waitForFunction(() => window.snowpaint && window.snowpaint.status === 'failed', null, { timeout: 30000 });
      const text = await page.textContent('#failure');
      check(entry.expect.test(text), `${entry.name}: the page says "${text}"`);
      check(await page.isVisible('#failure'), `${entry.name}: the message is not shown`);
      console.log(`web test: ${entry.name}: "${text}"`);
    } finally {
      await context.close();
    }
  }
}

(async () => {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // Playwright starts the browser with a new, empty user data folder of its own.
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || 'chromium', headless: true, args });
  let failed = false;
  try {
    const results = {};
    for (const viewport of viewports) results[viewport.name] = await playIn(browser, viewport, url);
    await refusedStorage(browser, url);
    await failingPages(browser, url);
    console.log(`web test: frame time at 1280x720: ${results.desktop.frameMs.toFixed(2)} ms on average, ` +
                `median ${results.desktop.frameMedianMs.toFixed(2)} ms (goal: under 12 ms)`);
  } catch (error) {
    console.error('web test FAILED: ' + error.message);
    failed = true;
  } finally {
    await browser.close();
  }
  process.exit(failed ? 1 : 0);
})();
