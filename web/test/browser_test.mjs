// Plays the browser build in a headless Chromium: the page loads and draws, Escape and the browser's
// back open the quit dialog, the page hidden and shown pauses the game and then lays the loading
// screen over it, a lost WebGL context comes back with the pictures, a tap on Play reaches the sleep
// scene, "yes" to quitting leaves a goodbye screen that plays again; links with keys of their own
// start the game and links with bad values say why on the page; a part of the pack that fails to
// download is said on the page and tried again; a canvas larger than the browser's drawing buffer is drawn
// whole; on an emulated phone the first real tap unlocks the sound (with the autoplay policy on) and
// asks for full screen, and held upright the page asks to turn it; on an
// emulated 9 Mbit/s link the start-up is timed and its bytes counted, the second visit starts with
// the server gone, and a new build replaces the offline copy; the autoplayer plays the chain to the
// finish page (its frame times reported) and the photo arrives as a download with words that say
// so; the home scene looks like the native runner's, and the console shows no error.
//
// Independent checks run side by side, each in a browser context of its own (a window of its own, so
// none is hidden behind another); the timed ones run alone.
//
//   node test/browser_test.mjs --site DIR --out DIR [--native-home FILE] [--chromium PATH] [--python PATH]
//
// Writes its screenshots and figures (figures.json) to --out; exits 1 when a check failed.
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) => {
  if (arg.startsWith('--')) pairs.push([arg.slice(2), all[i + 1]]);
  return pairs;
}, []));
const site = path.resolve(args.site || 'site');
const out = path.resolve(args.out || 'browser-test');
const chromium = args.chromium || '/usr/bin/chromium';
// The measures need Pillow, which Debian installs for its own interpreter (one first on PATH may lack it).
const python = args.python || (fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3');
const kWidth = 1024;
const kHeight = 768;
// Play sits in the middle of the home screen (design units equal page pixels at 1024x768).
const kPlay = {x: 512, y: 384};
// The native home screenshot is taken this long after the home scene appears (see scripts/test).
const kHomeSettleMs = 3000;
// The autoplayed chain takes about 160 s of game time; real time in a slow browser may run longer.
const kChainTimeoutMs = 10 * 60 * 1000;
const kAutoplaySize = {width: 640, height: 480};

fs.mkdirSync(out, {recursive: true});
const downloads = path.join(out, 'downloads');
fs.rmSync(downloads, {recursive: true, force: true});
fs.mkdirSync(downloads, {recursive: true});

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

function shots(...rest) {
  return execFileSync(python, [path.join(here, 'shots.py'), ...rest], {encoding: 'utf8'}).trim();
}

// The site's own server (web/site/serve.py: precompressed files, as a real server sends them).
function serve(folder, port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, '..', 'site', 'serve.py'), '--site', folder, '--port', String(port)],
                         {stdio: ['ignore', 'pipe', 'pipe']});
    let text = '';
    const look = (chunk) => {
      text += chunk;
      const m = /port (\d+)/.exec(text);
      if (m) resolve({server, port: Number(m[1])});
    };
    server.stdout.on('data', look);
    server.stderr.on('data', () => {});
    server.on('exit', (code) => reject(new Error(`the static server ended (${code}): ${text}`)));
  });
}

// Console errors, uncaught exceptions and failed requests of a page, collected as they come.
function watch(page, name, problems, lines) {
  page.on('console', (message) => {
    lines.push(`${name}: ${message.type()}: ${message.text()}`);
    if (message.type() === 'error') problems.push(`${name}: console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`${name}: uncaught: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`${name}: request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`${name}: HTTP ${response.status()} for ${response.url()}`);
  });
}

async function waitFor(page, condition, timeout, ...rest) {
  try {
    await page.waitForFunction(condition, {timeout, polling: 100}, ...rest);
    return true;
  } catch (error) {
    if (!/Waiting failed|timeout/i.test(String(error))) console.log(`     (${error.message})`);
    return false;
  }
}

// Asks the running game through the page's probe (see web/host/PageProbe.h); numbers stay numbers.
function probe(page, name, ...rest) {
  return page.evaluate((name, rest) => Module.ccall(
      name, 'number', rest.map((v) => (typeof v === 'number' ? 'number' : 'string')), rest), name, rest);
}

// Waits for a console line of the page that contains `text`, counting only lines from `from` on.
async function waitForLine(lines, from, text, timeout) {
  for (const end = Date.now() + timeout; Date.now() < end; await new Promise((r) => setTimeout(r, 100)))
    if (lines.slice(from).some((l) => l.includes(text))) return true;
  return lines.slice(from).some((l) => l.includes(text));
}

// The quit dialog is up once it is on the scene and its 0.35 s opening (the game's pause request)
// is over.
async function dialogUp(page, lines, from, what) {
  return check(await waitFor(page, () => Module.ccall('vf_probe_count', 'number', ['string'], ['Dialog']) === 1, 5000) &&
                   await waitForLine(lines, from, 'PostNotify:Notify_Pause', 5000),
               `${what} opens the quit dialog`);
}

// A tap on the dialog's "no" button takes it away and keeps the game going.
async function answerNo(page, what) {
  const found = await probe(page, 'vf_probe_place', 'Dialog', 'MenuItemSprite', 1);
  const no = await page.evaluate(() => Module.vfPlace);
  if (!check(found === 1 && Array.isArray(no), `the dialog ${what} opened shows its "no" button`)) return;
  await page.touchscreen.tap(no[0], no[1]);
  check(await waitFor(page, () => Module.ccall('vf_probe_count', 'number', ['string'], ['Dialog']) === 0, 5000) &&
            await page.evaluate(() => Module.vfScene === 'HomeScene' && Module.vfDone === undefined),
        `a tap on "no" closes the dialog ${what} opened and the home scene stays`);
}

// Escape and the browser's back gesture are the game's back key: on the home scene they ask
// whether to quit. The gesture keeps the page, and works again after the first.
async function backKey(page, lines) {
  check(await probe(page, 'vf_probe_count', 'Dialog') === 0, 'no dialog is up on the home scene');
  const escaped = lines.length;
  await page.keyboard.press('Escape');
  if (await dialogUp(page, lines, escaped, 'Escape')) {
    // A second back key while the dialog is up is heard but opens no second dialog.
    const second = lines.length;
    await page.keyboard.press('Escape');
    check(await waitForLine(lines, second, 'a dialog is already showing', 5000) &&
              await probe(page, 'vf_probe_count', 'Dialog') === 1,
          'a second Escape opens no second dialog');
    await answerNo(page, 'Escape');
  }
  const url = page.url();
  await page.evaluate(() => { window.vfSamePage = true; });
  for (const round of ['the browser\'s back', 'a second browser back']) {
    const from = lines.length;
    await page.goBack({timeout: 10000}).catch((error) => console.log(`     (goBack: ${error.message})`));
    if (await dialogUp(page, lines, from, round)) await answerNo(page, round);
    check(page.url() === url && await page.evaluate(() => window.vfSamePage === true),
          `${round} keeps the page (${page.url()})`);
  }
}

// Another tab in front hides the page: the game goes to the background (paused, its frames stopped);
// back in front it comes to the foreground, runs again and lays the loading screen over the running
// scene, which goes again by itself.
async function hiddenAndShown(context, page, lines) {
  const from = lines.length;
  await probe(page, 'vf_probe_watch', 'AdsLoadingLayer');
  const other = await context.newPage();
  await other.bringToFront();
  const hidden = await waitFor(page, () => document.visibilityState === 'hidden', 5000);
  check(hidden && await probe(page, 'vf_probe_paused') === 1 &&
            await waitForLine(lines, from, 'onPause', 5000),
        'the page hidden sends the game to the background (paused, frames stopped)');
  const framesHidden = await probe(page, 'vf_probe_frames');
  check(await probe(page, 'vf_probe_watched', 'AdsLoadingLayer') === 0, 'no loading screen while hidden');
  await page.bringToFront();
  await other.close();
  check(await waitFor(page, () => document.visibilityState === 'visible', 5000) &&
            await waitForLine(lines, from, 'onResume', 5000) &&
            await waitFor(page, (at) => Module.ccall('vf_probe_paused', 'number', [], []) === 0 &&
                              Module.ccall('vf_probe_frames', 'number', [], []) > at, 5000, framesHidden),
        'the page shown brings the game to the foreground (running again)');
  check(await waitFor(page, () => Module.ccall('vf_probe_watched', 'number', ['string'], ['AdsLoadingLayer']) > 0, 10000),
        'the loading screen comes over the running scene on the foreground');
  check(await waitFor(page, () => Module.ccall('vf_probe_count', 'number', ['string'], ['AdsLoadingLayer']) === 0, 15000) &&
            await page.evaluate(() => Module.vfScene === 'HomeScene'),
        'the loading screen goes again and the home scene stays');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Reads the page without a user gesture (page.evaluate and waitForFunction count as one, which
// would unlock the sound by themselves).
async function quietly(session, expression) {
  const answer = await session.send('Runtime.evaluate', {expression, returnByValue: true, userGesture: false});
  return answer.result ? answer.result.value : undefined;
}

async function quietlyWait(session, expression, timeout) {
  for (const end = Date.now() + timeout; Date.now() < end; await sleep(100))
    if (await quietly(session, expression)) return true;
  return false;
}

async function newPage(browser, name, problems, lines, viewport, options = {}) {
  const context = await browser.createBrowserContext(options);
  const page = await context.newPage();
  await page.setViewport(viewport);
  watch(page, name, problems, lines);
  return {context, page};
}

const firstFrame = () => window.Module && Module.vfFirstFrameAt !== undefined;

// A lost WebGL context (as a phone's GPU reset or a browser under memory pressure does) comes back
// and the running scene is drawn again with its pictures, not black.
async function contextLossAndBack(page, lines, before) {
  const from = lines.length;
  const lost = await page.evaluate(() => {
    const lose = Module.canvas.getContext('webgl').getExtension('WEBGL_lose_context');
    if (!lose) return false;
    lose.loseContext();
    setTimeout(() => lose.restoreContext(), 500);
    return true;
  });
  if (!check(lost, 'the browser offers WEBGL_lose_context')) return;
  check(await waitFor(page, () => Module.vfContextRestores === 1, 10000) &&
            await waitForLine(lines, from, 'after a lost context restored', 5000),
        'a lost WebGL context is given back and the game reloads its pictures');
  const frames = await probe(page, 'vf_probe_frames');
  check(await waitFor(page, (at) => Module.ccall('vf_probe_frames', 'number', [], []) > at + 30, 5000, frames),
        'the game runs on after the context came back');
  const after = path.join(out, 'context-restored.png');
  await page.screenshot({path: after});
  const [mean, share] = shots('compare', after, before).split(' ').map(Number);
  check(mean < 12 && share < 0.08,
        `the home scene is drawn as before the loss (mean difference ${mean}, ${(share * 100).toFixed(2)}% of pixels off)`);
}

// A file whose bytes another file of the pack has comes once; the page makes it again under its
// other name once the pack is in (rest.js lists them).
async function packCopies(page) {
  const script = fs.readFileSync(path.join(site, 'rest.js'), 'utf8');
  const listed = JSON.parse((/Module\.vfPackCopies = (\{.*\});/.exec(script) || [null, '{}'])[1]);
  const bad = await page.evaluate((copies) => Object.keys(copies).filter((name) => {
    try {
      const made = Module.FS.readFile('/resources/' + name);
      const original = Module.FS.readFile('/resources/' + copies[name]);
      return made.length !== original.length || made.some((byte, i) => byte !== original[i]);
    } catch (error) {
      return true;
    }
  }), listed);
  check(bad.length === 0, `the ${Object.keys(listed).length} files sent once are there under their other names too` +
                              (bad.length ? ` (missing or different: ${bad.join(', ')})` : ''));
}

// Opening, first frame, home, the back key, hidden and shown, a lost context, a tap on Play, a resize.
async function mainPage(browser, base, figures, problems, lines) {
  const {context, page} = await newPage(browser, 'play', problems, lines, {width: kWidth, height: kHeight, hasTouch: true});
  await page.goto(`${base}?seed=1`);
  check(await waitFor(page, firstFrame, 60000), 'the first frame draws');
  const first = path.join(out, 'first-frame.png');
  await page.screenshot({path: first});
  check(Number(shots('colours', first)) > 16, `the first frame is not blank (${shots('colours', first)} colours)`);
  check(await waitFor(page, () => Module.vfScene === 'HomeScene', 30000), 'the home scene comes');
  await packCopies(page);
  await sleep(kHomeSettleMs);
  const home = path.join(out, 'home.png');
  await page.screenshot({path: home});
  const timing = await page.evaluate(() => ({
    firstFrame: Module.vfFirstFrameAt,
    home: (Module.vfScenes.find((s) => s[0] === 'HomeScene') || [null, null])[1],
  }));
  figures.loopback = {firstFrameMs: Math.round(timing.firstFrame), homeMs: Math.round(timing.home)};
  if (args['native-home']) {
    const [mean, share] = shots('compare', home, args['native-home']).split(' ').map(Number);
    figures.homeVsNative = {meanAbsoluteDifference: mean, shareOfPixelsOff: share};
    check(mean < 12 && share < 0.08,
          `the home scene matches the native runner's (mean difference ${mean}, ${(share * 100).toFixed(2)}% of pixels off by more than 48)`);
  }
  await backKey(page, lines);
  await hiddenAndShown(context, page, lines);
  await sleep(1000);
  const settled = path.join(out, 'home-again.png');
  await page.screenshot({path: settled});
  await contextLossAndBack(page, lines, settled);
  await page.touchscreen.tap(kPlay.x, kPlay.y);
  check(await waitFor(page, () => Module.vfScene === 'SleepLayer', 20000), 'a tap on Play reaches the sleep scene');
  // A resized window is a new screen size for the game, as the desktop window's is.
  await page.setViewport({width: 1280, height: 800, hasTouch: true});
  check(await waitFor(page, () => Module.canvas.width === 1280 && Module.canvas.height === 800, 5000) &&
            await waitFor(page, () => true, 1000) &&
            lines.some((l) => l.includes('the screen is now 1280x800')),
        'a resized page reaches the game as a new screen size');
  await sleep(1000);
  await page.screenshot({path: path.join(out, 'resized.png')});
  await context.close();
}

// Links as they are shared: keys added on the way are left out and the game starts; a bad value of
// one of the game's own options is named on the page in place of the loading bar.
const kLinks = [
  {query: '?utm_source=x&seed=1', starts: true},
  {query: '?fbclid=IwAR0abc', starts: true},
  {query: '?gclid=Cj0KCQ&seed=2', starts: true},
  {query: '?seed=abc', says: "'seed=abc'"},
  {query: '?seed=', says: "'seed='"},
  {query: '?seed=1.5', says: "'seed=1.5'"},
  {query: '?scene=Nope', says: "unknown scene 'Nope'"},
  {query: '?autoplay=2', says: "'autoplay' takes 1 or 0, not '2'"},
  {query: '?scene=Home%00Scene', says: "unknown scene 'Home%00Scene'"},
];

async function links(browser, base, problems, lines) {
  // A refused link writes its reason as a console error too; those are expected here.
  const own = [];
  const {context, page} = await newPage(browser, 'links', own, lines, {width: 800, height: 600});
  for (const link of kLinks) {
    const from = lines.length;
    await page.goto(base + link.query);
    if (link.starts) {
      check(await waitFor(page, firstFrame, 60000) &&
                await waitForLine(lines, from, 'options that are not the game\'s', 1000) &&
                await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none'),
            `the link ${link.query} starts the game, its foreign keys left out (one console line)`);
      continue;
    }
    const shown = await waitFor(page, () => window.Module && Module.vfProblem !== undefined, 30000);
    const page_ = await page.evaluate(() => ({
      problem: document.getElementById('problem').textContent,
      visible: getComputedStyle(document.getElementById('problem')).display !== 'none',
      bar: getComputedStyle(document.getElementById('bar')).display,
      status: document.getElementById('status').textContent,
    }));
    check(shown && page_.visible && page_.bar === 'none' && page_.problem.toLowerCase().includes(link.says.toLowerCase()),
          `the link ${link.query} says on the page why the game cannot start ("${page_.status}: ${page_.problem}")`);
  }
  await page.screenshot({path: path.join(out, 'bad-link.png')});
  // The page's "about" link leads to the licences of what the site contains.
  const about = await page.evaluate(async () => {
    const listing = await fetch(document.querySelector('.about').href);
    const names = [...(await listing.text()).matchAll(/href="([^"]+)"/g)].map((m) => m[1]);
    const each = await Promise.all(names.map(async (n) => (await fetch('licenses/' + n)).ok));
    return {ok: listing.ok, names, all: each.every(Boolean)};
  });
  const wanted = ['zlib.txt', 'libpng.txt', 'libjpeg-turbo.txt', 'libtiff.txt', 'freetype.txt', 'pugixml.txt',
                  'libwebp.txt', 'Comfortaa.txt'];
  check(about.ok && about.all && wanted.every((n) => about.names.includes(n)),
        `the page's about link lists the licences (${about.names.join(', ')})`);
  problems.push(...own.filter((p) => !/console error: velvetfinch: (unknown scene|the link's option)/.test(p)));
  await context.close();
}

// A part of the pack fails to download (the line drops): before the first frame or while the
// loading scene shows, the page says so with a way to try again, and the next try, with the line
// back, plays.
async function failedDownload(browser, base, problems, lines) {
  const own = [];
  const {context, page} = await newPage(browser, 'offline-start', own, lines, {width: 800, height: 600});
  let dropped = null;
  // The network, not the offline copy, is what fails here.
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (dropped && new URL(request.url()).pathname.endsWith('/' + dropped)) request.abort('internetdisconnected');
    else request.continue();
  });
  for (const file of ['index.data', 'rest.data']) {
    dropped = file;
    const from = lines.length;
    await page.goto(`${base}?seed=1`);
    const said = await waitFor(page, () => getComputedStyle(document.getElementById('retry')).display !== 'none', 30000);
    const shown = await page.evaluate(() => ({
      status: document.getElementById('status').textContent,
      cover: getComputedStyle(document.getElementById('loading')).display,
      bar: getComputedStyle(document.getElementById('bar')).display,
    }));
    check(said && /could not be downloaded/.test(shown.status) && shown.cover === 'flex' && shown.bar === 'none',
          `${file} not coming is said on the page with "Try again" ("${shown.status}")`);
    if (file === 'rest.data') {
      // Without the rest the game goes no further than the loading scene.
      check(await waitForLine(lines, from, 'the loading scene waits for the rest of the pack', 15000) &&
                await page.evaluate(() => Module.vfScene === 'LoadingScene'),
            'without the rest of the pack the loading scene waits');
    }
    await page.screenshot({path: path.join(out, `download-failed-${file}.png`)});
    dropped = null;
    await page.click('#retry');
    check(await waitFor(page, () => Module.vfPackComplete === true && Module.vfScene === 'HomeScene', 60000),
          `"Try again" with the line back plays on (${file})`);
  }
  problems.push(...own.filter((p) => !/(index|rest)\.data|NetworkError|ERR_INTERNET_DISCONNECTED/.test(p)));
  await context.close();
}

// A window far larger than the browser's drawing buffer: the canvas keeps the window's shape at what
// the buffer holds, so the picture is whole.
async function cappedCanvas(browser, base, figures, problems, lines) {
  const {context, page} = await newPage(browser, 'huge', problems, lines,
                                        {width: 5000, height: 3000, deviceScaleFactor: 2.625});
  await page.goto(`${base}?seed=1`);
  if (check(await waitFor(page, firstFrame, 90000), 'a 5000x3000 window at ratio 2.625 draws')) {
    const sizes = await page.evaluate(() => {
      const gl = Module.canvas.getContext('webgl');
      return {canvas: [Module.canvas.width, Module.canvas.height], buffer: [gl.drawingBufferWidth, gl.drawingBufferHeight]};
    });
    figures.cappedCanvas = sizes;
    const [w, h] = sizes.canvas;
    check(w === sizes.buffer[0] && h === sizes.buffer[1] && Math.abs(w / h - 5000 / 3000) < 0.01,
          `the canvas (${w}x${h}) is what the drawing buffer holds (${sizes.buffer.join('x')}), in the window's shape`);
  }
  await context.close();
}

// An emulated phone: the first real tap (not an evaluated script, which counts as a gesture) unlocks
// the sound with the autoplay policy on, and asks for full screen; the safe-area insets reach the
// game; held upright the page asks to turn the phone.
async function phone(browser, base, figures, problems, lines) {
  const landscape = {width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true};
  const {context, page} = await newPage(browser, 'phone', problems, lines, landscape);
  const session = await page.createCDPSession();
  const inset = await session.send('Emulation.setSafeAreaInsetsOverride', {insets: {left: 32, right: 32}})
                    .then(() => true, (error) => { console.log(`     (no safe-area emulation: ${error.message})`); return false; });
  const from = lines.length;
  await page.goto(`${base}?seed=1`);
  check(await quietlyWait(session, 'window.Module && Module.vfFirstFrameAt !== undefined', 60000), 'the phone page draws');
  if (inset) {
    const pixels = Math.round(32 * 2.625);
    check(await waitForLine(lines, from, `safe area insets ${pixels},0,${pixels},0`, 5000),
          `the page's safe-area insets reach the game in canvas pixels (${pixels} at each side)`);
  }
  const before = await quietly(session, `JSON.stringify({state: typeof VFAudio !== 'undefined' && VFAudio.ctx ? VFAudio.ctx.state : 'none',
                                                         active: navigator.userActivation.hasBeenActive})`);
  const {state, active} = JSON.parse(before);
  check(state === 'suspended' && active === false,
        `before any input the sound waits for a gesture (audio ${state}, page activated ${active}): the autoplay policy is on`);
  await page.bringToFront();
  await page.touchscreen.tap(40, 200);
  check(await quietlyWait(session, "VFAudio.ctx && VFAudio.ctx.state === 'running'", 5000),
        'a real tap unlocks the sound');
  check(await quietly(session, 'Module.vfFullscreenAsked === true'), 'the first tap asks for full screen');
  const turn = () => quietly(session, "getComputedStyle(document.getElementById('turn')).display");
  check(await turn() === 'none', 'held sideways the phone shows the game');
  await page.setViewport({...landscape, width: 412, height: 915});
  await sleep(500);
  check(await turn() === 'flex', 'held upright the phone shows "turn your phone"');
  await page.screenshot({path: path.join(out, 'phone-upright.png')});
  await page.setViewport(landscape);
  await sleep(500);
  check(await turn() === 'none', 'turned back the phone shows the game again');
  await context.close();
}

// "Yes" to quitting: a page cannot close its tab, so it says goodbye and can play again.
async function quit(browser, base, problems, lines) {
  const {context, page} = await newPage(browser, 'quit', problems, lines, {width: kWidth, height: kHeight, hasTouch: true});
  await page.goto(`${base}?seed=1`);
  check(await waitFor(page, () => window.Module && Module.vfScene === 'HomeScene', 60000), 'the quit page reaches home');
  await sleep(1000);
  const from = lines.length;
  await page.keyboard.press('Escape');
  if (!await dialogUp(page, lines, from, 'Escape before quitting')) return;
  const found = await probe(page, 'vf_probe_place', 'Dialog', 'MenuItemSprite', 99);
  const yes = await page.evaluate(() => Module.vfPlace);
  if (!check(found === 1 && Array.isArray(yes), 'the quit dialog shows its "yes" button')) return;
  await page.touchscreen.tap(yes[0], yes[1]);
  check(await waitFor(page, () => Module.vfGoodbye === true &&
                          getComputedStyle(document.getElementById('goodbye')).display === 'flex', 10000),
        '"yes" to quitting shows the goodbye screen');
  await page.screenshot({path: path.join(out, 'goodbye.png')});
  await page.click('#again');
  check(await waitFor(page, () => window.Module && Module.vfGoodbye === undefined && Module.vfScene === 'HomeScene', 60000),
        '"Play again" on the goodbye screen starts the game again');
  await context.close();
}

// The files a visit downloads: the page, its script, WebAssembly and first data, the rest of the pack.
const kSiteFiles = ['index.html', 'index.js', 'index.wasm', 'index.data', 'rest.js', 'rest.data'];

function siteBytes(folder, suffix) {
  return kSiteFiles.reduce((sum, file) => {
    const packed = path.join(folder, file + suffix);
    return sum + (fs.existsSync(packed) ? fs.statSync(packed).size : 0);
  }, 0);
}

// Counts what comes over the network while the page loads (bodies as sent, so compressed).
function countBytes(session) {
  const counted = {bytes: 0, requests: 0};
  session.on('Network.loadingFinished', (event) => {
    counted.bytes += event.encodedDataLength;
    counted.requests++;
  });
  return counted;
}

// A shared link opened on a 9 Mbit/s, 60 ms line: start-up timed and bytes counted; then the server
// goes and the second visit starts from the offline copy; then a new build replaces that copy.
async function network(browser, figures, problems, lines) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'vf-site-'));
  fs.cpSync(site, copy, {recursive: true});
  let {server, port} = await serve(copy);
  const base = `http://127.0.0.1:${port}/`;
  const {context, page} = await newPage(browser, 'network', problems, lines, {width: kWidth, height: kHeight});
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  const counted = countBytes(session);
  const line = {offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8};
  await session.send('Network.emulateNetworkConditions', line);
  try {
    await page.goto(`${base}?seed=1`);
    check(await waitFor(page, firstFrame, 90000) && await waitFor(page, () => Module.vfScene === 'HomeScene', 60000),
          'at 9 Mbit/s and 60 ms the page reaches home');
    const times = await page.evaluate(() => ({
      firstFrame: Module.vfFirstFrameAt,
      home: (Module.vfScenes.find((s) => s[0] === 'HomeScene') || [null, null])[1],
    }));
    check(await waitFor(page, async () => {
      const keys = await caches.keys();
      if (keys.length !== 1 || !navigator.serviceWorker.controller) return false;
      return (await (await caches.open(keys[0])).keys()).length >= 8;
    }, 60000), 'the offline worker has taken over with the whole site in its cache');
    await sleep(1000);
    figures.at9Mbit = {firstFrameMs: Math.round(times.firstFrame), homeMs: Math.round(times.home),
                       bytes: counted.bytes, requests: counted.requests};
    // Everything comes compressed and nothing twice (the worker's fill is answered "not modified").
    const brotli = siteBytes(copy, '.br');
    check(counted.bytes < brotli * 1.05 + 200000,
          `the first visit sends ${counted.bytes} bytes in ${counted.requests} requests (the site's brotli files: ${brotli})`);

    server.kill();
    await new Promise((r) => server.once('exit', r));
    await session.send('Network.emulateNetworkConditions', {...line, offline: true});
    await page.goto(`${base}?seed=1`);
    check(await waitFor(page, firstFrame, 30000), 'with the server gone, the second visit starts from the offline copy');
    figures.offlineFirstFrameMs = Math.round(await page.evaluate(() => Module.vfFirstFrameAt));

    // A new build: one content file changed, the site made again, served at the same address.
    execFileSync('python3', [path.join(here, '..', 'site', 'make_site.py'), '--rebuild', copy, '--stamp', 'second'],
                 {stdio: 'ignore'});
    const version = /kVersion = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(copy, 'sw.js'), 'utf8'))[1];
    ({server} = await serve(copy, port));
    await session.send('Network.emulateNetworkConditions', {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    await page.goto(`${base}?seed=1`);
    check(await waitFor(page, async (wanted) => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === 'velvetfinch-' + wanted;
    }, 60000, version), `a new build's worker replaces the old cache (now velvetfinch-${version} alone)`);
    await page.goto(`${base}?seed=1`);
    check(await waitFor(page, firstFrame, 60000) &&
              await page.evaluate(async () => (await (await fetch('./')).text()).includes('<!-- build second -->')),
          'the next visit plays the new build');
  } finally {
    server.kill();
    await context.close();
    fs.rmSync(copy, {recursive: true, force: true});
  }
}

// The whole chain by the autoplayer, to the photo's download; each frame's own work is timed.
async function chain(browser, base, figures, problems, lines) {
  const {context, page: play} = await newPage(browser, 'autoplay', problems, lines, kAutoplaySize,
                                              {downloadBehavior: {policy: 'allow', downloadPath: downloads}});
  const started = Date.now();
  await play.goto(`${base}?seed=1&autoplay=1`);
  const done = await waitFor(play, () => window.Module && Module.vfDone !== undefined, kChainTimeoutMs);
  const status = await play.evaluate(() => (window.Module ? Module.vfDone : undefined));
  check(done && status === 0, `autoplay reaches the finish page (status ${status}, ${((Date.now() - started) / 1000).toFixed(0)} s)`);
  const frames = await play.evaluate(() => Module.vfFrameTimes || []);
  const scenes = await play.evaluate(() => (Module.vfScenes || []).map((s) => s[0]));
  figures.autoplayScenes = [...new Set(scenes)];
  if (frames.length) {
    const sorted = [...frames].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    figures.autoplayFrames = {count: frames.length, seconds: (Date.now() - started) / 1000,
                              size: `${kAutoplaySize.width}x${kAutoplaySize.height}`, medianMs: at(0.5), p95Ms: at(0.95), p99Ms: at(0.99),
                              maxMs: sorted[sorted.length - 1], over33Ms: frames.filter((t) => t > 33).length};
    // Where the long ones came: scene, milliseconds since the page opened, frame time.
    figures.autoplaySlowFrames = await play.evaluate(() => Module.vfSlowFrames || []);
  }
  let photo = null;
  for (let i = 0; i < 100 && !photo; i++) {
    photo = fs.readdirSync(downloads).find((f) => f.endsWith('.jpg'));
    if (!photo) await sleep(100);
  }
  if (check(!!photo, `the photo is downloaded (${photo})`)) {
    const bytes = fs.readFileSync(path.join(downloads, photo));
    check(bytes[0] === 0xff && bytes[1] === 0xd8, 'the download is a JPEG');
  }
  const said = await play.evaluate(() => Module.vfPhotoMessage || '');
  check(/downloaded/i.test(said) && !/Camera Roll/.test(said), `the photo's dialog says it was downloaded ("${said}")`);
  // The chain writes the settings (the game's progress); after a reload they come back from IndexedDB.
  check(await waitFor(play, () => (Module.vfStorageSaves || 0) > 0, 10000), 'the settings are saved in IndexedDB');
  await play.goto(`${base}?seed=1`);
  check(await waitFor(play, firstFrame, 60000) &&
            await play.evaluate(() => FS.analyzePath(Module.vfStorageFolder + '/settings.xml').exists),
        'the settings are there again after a reload');
  await context.close();
}

async function main() {
  const {server, port} = await serve(site);
  const base = `http://127.0.0.1:${port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vf-chromium-'));
  // Sound needs a gesture, as for a player: the policy is said out loud rather than left to a default.
  const flags = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=document-user-activation-required',
    `--window-size=${kWidth},${kHeight}`,
  ];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  // The chain is waited for in one protocol call, longer than puppeteer's default limit for one.
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args: flags,
                                          defaultViewport: null, userDataDir: profile,
                                          protocolTimeout: kChainTimeoutMs + 60000});
  const policy = browser.process().spawnargs.filter((a) => a.startsWith('--autoplay-policy'));
  check(policy.length === 1 && policy[0] === '--autoplay-policy=document-user-activation-required',
        `the browser runs with the autoplay policy on (${policy.join(' ')})`);
  const problems = [];
  const logs = {};
  const log = (name) => (logs[name] = []);
  const figures = {};
  try {
    await Promise.all([
      mainPage(browser, base, figures, problems, log('play')),
      links(browser, base, problems, log('links')),
      failedDownload(browser, base, problems, log('offline-start')),
      cappedCanvas(browser, base, figures, problems, log('huge')),
      phone(browser, base, figures, problems, log('phone')),
      quit(browser, base, problems, log('quit')),
    ]);
    // Timed alone, so the side-by-side pages do not slow them.
    await network(browser, figures, problems, log('network'));
    await chain(browser, base, figures, problems, log('autoplay'));
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  figures.files = {};
  for (const file of kSiteFiles) {
    const size = (suffix) => fs.statSync(path.join(site, file + suffix)).size;
    figures.files[file] = {raw: size(''), br: size('.br'), gz: size('.gz')};
  }
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  fs.writeFileSync(path.join(out, 'console.log'), Object.values(logs).flat().join('\n') + '\n');
  check(problems.length === 0, `the console shows no error${problems.length ? ':\n  ' + problems.join('\n  ') : ''}`);
  console.log(JSON.stringify(figures));
  console.log(failures ? `browser test: ${failures} check(s) failed` : 'browser test: all checks passed');
  process.exit(failures ? 1 : 0);
}

main().catch((error) => {
  console.error(`browser test: ${error.stack || error}`);
  process.exit(1);
});
