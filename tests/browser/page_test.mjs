// The web page in a real browser: the system's Chromium, headless, as a phone (390 by 844 CSS
// pixels at a pixel ratio of 3, touch only), drawing WebGL2 in software. Prints one line of the
// page's figures: what it downloads, how soon it draws, how fast, and its memory.
//
// Environment: BINWRIGHT_PAGE_DIR (the built page), BINWRIGHT_CHROMIUM, BINWRIGHT_EXECUTABLE (the
// native runner whose answers the page's console must match), BINWRIGHT_FIXTURES.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { servePage } from './page_server.mjs';

const pageDir = resolve(process.env.BINWRIGHT_PAGE_DIR ?? 'build-web');
const chromiumPath = process.env.BINWRIGHT_CHROMIUM ?? '/usr/bin/chromium';
const fixtures = process.env.BINWRIGHT_FIXTURES ?? 'tests/fixtures';
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true,
                isMobile: true };
// The page says so in its log while saves live in memory only.
const kMemorySave = /plays from memory/;

/// The game's state, from the page's console.
async function state(page) {
  return JSON.parse(await page.evaluate(() => binwright.command('state')));
}

/// Opens the page (`query` after index.html) in a fresh tab of `context`, its log kept in
/// `tab.log`, and waits until the game runs.
async function openGame(context, url, query = '') {
  const page = await context.newPage();
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push('page error: ' + error.message));
  await page.goto(url + query);
  await page.waitForFunction(() => window.binwright !== undefined);
  await page.evaluate(() => binwright.ready);
  return { page, log };
}

/// Reloads the page and waits until the game runs again. On two cores drawing in software, the
/// old page's last frames and a save's last writes can hold the navigation past playwright's
/// default of 30 seconds.
async function reload(page) {
  await page.reload({ waitUntil: 'domcontentloaded', timeout: 180000 });
  await page.waitForFunction(() => window.binwright !== undefined);
  await page.evaluate(() => binwright.ready);
}

/// Runs console lines one after another.
async function run(page, lines) {
  for (const line of lines) await page.evaluate((l) => binwright.command(l), line);
}

/// Waits until the game's clock has passed `seconds` of its own time.
async function playUntil(page, seconds) {
  await page.waitForFunction(
      (s) => JSON.parse(binwright.command('state')).time >= s, seconds, { polling: 100 });
}

/// How varied a PNG's colours are: the count of distinct colours in a 64-pixel-wide copy. A
/// blank canvas has one or two.
async function distinctColours(context, png) {
  // A tab of its own: the game's page allows no data: images.
  const blank = await context.newPage();
  const count = await blank.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = 64;
    canvas.height = Math.round(64 * image.height / image.width);
    const context2d = canvas.getContext('2d');
    context2d.drawImage(image, 0, 0, canvas.width, canvas.height);
    const pixels = context2d.getImageData(0, 0, canvas.width, canvas.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4) {
      colours.add((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | pixels[i + 2] >> 3);
    }
    return colours.size;
  }, png.toString('base64'));
  await blank.close();
  return count;
}

/// A finger put down at `from`, dragged to `to` in `steps` moves `pause` ms apart, held there
/// for `holdMs`, then lifted (CSS pixels).
async function drag(page, from, to, { steps = 10, pause = 30, holdMs = 1500 } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, at) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1 }] : [] });
  await touch('touchStart', from);
  for (let i = 1; i <= steps; ++i) {
    await touch('touchMove', { x: from.x + (to.x - from.x) * i / steps,
                               y: from.y + (to.y - from.y) * i / steps });
    await page.waitForTimeout(pause);
  }
  await page.waitForTimeout(holdMs);
  await touch('touchEnd');
  await cdp.detach();
}

/// The script's answers from the native runner, a line each.
function nativeAnswers(script) {
  const out = execFileSync(process.env.BINWRIGHT_EXECUTABLE,
                           ['--headless', '--memory', '--script', script],
                           { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  return out.split('\n').filter((line) => line !== '');
}

let server;
let browser;
let context;
const figures = {};

before(async () => {
  assert.ok(existsSync(join(pageDir, 'index.html')),
            `no page in ${pageDir}: build it with ./run web`);
  assert.ok(existsSync(chromiumPath), `no Chromium at ${chromiumPath}: ./run test installs it`);
  const { chromium } = await import('playwright-core').catch(() => {
    throw new Error('playwright-core is missing from tests/browser/node_modules: ./run test '
                    + 'installs it');
  });
  server = await servePage(pageDir);
  browser = await chromium.launch({
    executablePath: chromiumPath,
    // WebGL2 without a GPU: ANGLE over SwiftShader.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  context = await browser.newContext(phone);
});

after(async () => {
  if (Object.keys(figures).length > 0) {
    console.log('page figures: ' + Object.entries(figures).map(([k, v]) => `${k} ${v}`).join(', '));
  }
  await browser?.close();
  await server?.close();
});

describe('the page on a phone', () => {
  let tab;

  before(async () => {
    tab = await openGame(context, server.url);
  });

  test('draws its first frame soon, and goes on drawing', async () => {
    const { page } = tab;
    const firstFrameMs = await page.evaluate(async () => {
      while (JSON.parse(binwright.command('state')).frame < 1) {
        await new Promise((resolve) => requestAnimationFrame(resolve));
      }
      return performance.now();
    });
    figures['first frame'] = (firstFrameMs / 1000).toFixed(2) + ' s';
    figures['download gzipped'] = (server.gzippedBytes() / 1e6).toFixed(2) + ' MB';

    // Frames against wall time, the game's own counter, over three seconds.
    const before = await state(page);
    const startMs = await page.evaluate(() => performance.now());
    await page.waitForTimeout(3000);
    const later = await state(page);
    const seconds = (await page.evaluate(() => performance.now()) - startMs) / 1000;
    assert.ok(later.frame > before.frame + 3, `frames ${before.frame} then ${later.frame}`);
    figures['yard'] = ((later.frame - before.frame) / seconds).toFixed(1) + ' fps';

    const colours = await distinctColours(context, await page.screenshot());
    assert.ok(colours > 20, `the canvas shows ${colours} colours: it is blank`);
    assert.deepEqual(tab.log.filter((line) => /error|abort/i.test(line)), []);
  });

  test('shows the tutorial text first', async () => {
    const { tutorial } = await state(tab.page);
    assert.equal(tutorial.text, 'Pick up the garbage');
  });

  test('takes a picture of the yard a player can read at phone size', async () => {
    // The splash screen has gone after 4.2 s of play.
    await playUntil(tab.page, 4.2);
    const file = join(pageDir, 'yard-phone.png');
    const png = await tab.page.screenshot({ path: file });
    assert.ok(await distinctColours(context, png) > 20, `${file} is blank`);
  });

  test('moves the player where a finger drags', async () => {
    const { page } = tab;
    const from = (await state(page)).player;
    // Up the screen, from below the player: away from the buttons at the top and the tutorial's
    // panel at the bottom.
    await drag(page, { x: 195, y: 600 }, { x: 195, y: 480 });
    const to = (await state(page)).player;
    const moved = Math.hypot(to.x - from.x, to.z - from.z);
    assert.ok(moved > 1, `the player moved ${moved.toFixed(3)} from ${JSON.stringify(from)}`);
  });

  after(async () => {
    figures['wasm heap'] = (await tab.page.evaluate(() => Module.HEAP8.buffer.byteLength) / 2 ** 20)
        .toFixed(0) + ' MB';
    await tab.page.close();
  });
});

describe('the page\'s address', () => {
  test('sets the render scale, and a scale out of range warns and draws at the default',
       async () => {
    const fresh = await browser.newContext(phone);
    for (const [scale, warns] of [['0.5', false], ['2', true]]) {
      const { page, log } = await openGame(fresh, server.url, '?render-scale=' + scale);
      await playUntil(page, 0.5);
      const warned = log.some((line) => line.includes(`render scale '${scale}'`));
      assert.equal(warned, warns, log.join('\n'));
      assert.ok(await distinctColours(fresh, await page.screenshot()) > 20, 'the canvas is blank');
      await page.close();
    }
    await fresh.close();
  });
});

describe('the page\'s console', () => {
  test('answers the first loop\'s script line for line as the native runner', async (t) => {
    if (!process.env.BINWRIGHT_EXECUTABLE) {
      t.skip('BINWRIGHT_EXECUTABLE names no native runner to compare with');
      return;
    }
    const script = join(fixtures, 'first_loop.txt');
    const expected = nativeAnswers(script);
    // Paused: no frame of the page's own runs before or between the script's lines. A context of
    // its own: a fresh save, as the native runner's.
    const fresh = await browser.newContext(phone);
    const { page } = await openGame(fresh, server.url, '?paused');
    const answers = [];
    for (const line of readFileSync(script, 'utf8').split('\n')) {
      const answer = await page.evaluate((l) => binwright.command(l), line);
      if (answer !== '') answers.push(answer);
    }
    await fresh.close();
    for (let i = 0; i < Math.max(answers.length, expected.length); ++i) {
      assert.equal(answers[i], expected[i], `answer ${i + 1} differs`);
    }
  });
});

describe('the page\'s save', () => {
  /// Opens the game paused in a tab of `on`, so that only the script's own waits play.
  function openPaused(on) {
    return openGame(on, server.url, '?paused');
  }

  /// Waits until the browser has stored every frame so far; the save as the game reads it.
  async function stored(page) {
    await page.waitForFunction(() => {
      const { committedFrame } = JSON.parse(binwright.command('flush'));
      return committedFrame >= JSON.parse(binwright.command('state')).frame;
    }, null, { polling: 50 });
    return prefs(page);
  }

  /// What a player sees of their progress.
  async function progress(page) {
    const { money, tutorial } = await state(page);
    return { money, tutorialFinished: tutorial.finished };
  }

  /// Every saved key, but the one a start writes anew: each start draws a vehicle's order, and
  /// orders drawn are counted.
  async function prefs(page) {
    const keys = JSON.parse(await page.evaluate(() => binwright.command('prefs')));
    delete keys._indexValue;
    return keys;
  }

  // One profile, its save its own, through the tests below in order: a tutorial that was not
  // finished starts again at a reload, so it is played to its end once, first.
  let profile;
  let tab;
  before(async () => {
    profile = await browser.newContext(phone);
    tab = await openPaused(profile);
    await run(tab.page, readFileSync(join(fixtures, 'first_game_tutorial.txt'), 'utf8').split('\n'));
  });
  after(async () => {
    await profile.close();
  });

  test('keeps the money and the tutorial step over a reload', async () => {
    const played = await progress(tab.page);
    assert.equal(played.tutorialFinished, true, JSON.stringify(played));
    const saved = await stored(tab.page);
    await reload(tab.page);
    assert.deepEqual(await progress(tab.page), played);
    assert.deepEqual(await prefs(tab.page), saved);
    assert.deepEqual(tab.log.filter((line) => /error|abort|plays from memory/i.test(line)), []);
  });

  test('a second tab is told it plays from memory and never writes over the first',
       async () => {
    const second = await openPaused(profile);
    assert.ok(second.log.some((line) => kMemorySave.test(line)), second.log.join('\n'));
    const notice = second.page.locator('#notice');
    assert.ok(await notice.isVisible(), 'the second tab shows no notice');
    assert.match(await notice.textContent(), /another tab/);
    // The second tab plays on its own, the first one on from where it was.
    await run(second.page, ['wait 5']);
    await run(tab.page, ['wait 5']);
    const latest = await stored(tab.page);
    await second.page.close({ runBeforeUnload: true });
    await reload(tab.page);
    assert.deepEqual(await prefs(tab.page), latest);
  });

  test('writes the browser refused are stored once it takes them again', async () => {
    const { page } = tab;
    // A quota that is full until the test says otherwise.
    await page.evaluate(() => {
      window.refuseWrites = true;
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (stores, mode, options) {
        if (window.refuseWrites && mode === 'readwrite') {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        }
        return transaction.call(this, stores, mode, options);
      };
    });
    // A minute of play counts one game more: a key written only while writes were refused.
    const games = (await prefs(page))._indexGame?.value ?? 0;
    await run(page, ['wait 65']);
    assert.equal((await prefs(page))._indexGame.value, games + 1);
    const refused = JSON.parse(await page.evaluate(() => binwright.command('flush')));
    assert.ok(refused.committedFrame < (await state(page)).frame, 'nothing was refused');
    assert.ok(tab.log.some((line) => /refuses to store the save \(its storage/.test(line)),
              tab.log.join('\n'));
    assert.match(await page.locator('#notice').textContent(), /not keeping/);
    await page.evaluate(() => { window.refuseWrites = false; });
    await run(page, ['wait 20']);
    const saved = await stored(page);
    assert.ok(tab.log.some((line) => /stores the save again/.test(line)), tab.log.join('\n'));
    await reload(tab.page);
    assert.deepEqual(await prefs(tab.page), saved);
  });

  test('a browser that keeps nothing still plays, and says so once', async () => {
    const denied = await browser.newContext(phone);
    // As a private window or a site whose storage is switched off answers.
    await denied.addInitScript(() => {
      indexedDB.open = () => {
        throw new DOMException('The user denied permission to access the database.',
                               'SecurityError');
      };
    });
    const { page, log } = await openPaused(denied);
    assert.equal(log.filter((line) => kMemorySave.test(line)).length, 1, log.join('\n'));
    assert.match(await page.locator('#notice').textContent(), /nothing is kept/);
    await run(page, ['wait 3', 'walkto 0 7.2', 'walkto 2.2 2.9', 'wait 11']);
    assert.equal((await state(page)).tutorial.step, 2, 'the game did not play on');
    await denied.close();
  });
});

describe('the phone\'s back key, motor and graphics', () => {
  let profile;
  before(async () => {
    profile = await browser.newContext(phone);
    // The motor as the page's script sees it: each buzz asked for, in milliseconds.
    await profile.addInitScript(() => {
      window.buzzes = [];
      navigator.vibrate = (ms) => window.buzzes.push(ms) > 0;
    });
  });
  after(async () => {
    await profile.close();
  });

  // Garbage picked up, three pieces: the bag buzzes once for each.
  const kPickUp = ['wait 3', 'walkto 0 7.2', 'wait 1'];

  test('buzzes as the player picks things up, and not once vibration is switched off',
       async () => {
    const { page } = await openGame(profile, server.url, '?paused');
    await run(page, kPickUp);
    assert.ok((await page.evaluate(() => buzzes.length)) >= 3, 'the phone never buzzed');
    // The switch is not saved: each start vibrates until it is switched off.
    await reload(page);
    await run(page, ['wait 3', 'press Canvas/SettingsButton', 'wait 1',
                     'press Canvas/Settings/Panel/Card/VibrationOff', 'wait 1',
                     'press Canvas/Settings/Panel/Card/Close', 'wait 1', ...kPickUp.slice(1)]);
    assert.equal((await state(page)).garbage.carried, 3, 'nothing was picked up');
    assert.deepEqual(await page.evaluate(() => buzzes), []);
    await page.close();
  });

  test('a canvas whose graphics the browser took back starts again from the save',
       async () => {
    const { page } = await openGame(profile, server.url);
    await playUntil(page, 1);
    const restarted = page.waitForEvent('load');
    await page.evaluate(async () => {
      const lose = document.getElementById('canvas').getContext('webgl2')
          .getExtension('WEBGL_lose_context');
      lose.loseContext();
      await new Promise((resolve) => setTimeout(resolve, 200));
      lose.restoreContext();
    });
    await restarted;
    await page.evaluate(() => binwright.ready);
    await playUntil(page, 1);
    assert.ok(await distinctColours(profile, await page.screenshot()) > 20, 'the canvas is blank');
    await page.close();
  });

  test('the back key ends the game and goes back from the page', async () => {
    const { page, log } = await openGame(profile, server.url);
    await playUntil(page, 1);
    await page.goBack();
    await page.waitForURL('about:blank');
    assert.deepEqual(log.filter((line) => /error|abort/i.test(line)), []);
    await page.close();
  });
});
