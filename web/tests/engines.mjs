// The page in each of the three browser engines from Debian, behind one
// small interface, so that the same checks and the same walk play it in
// each: chromium (Blink) and Firefox ESR (Gecko) through puppeteer-core,
// chromium over its DevTools protocol and Firefox over WebDriver BiDi;
// WebKitGTK's MiniBrowser (WebKit, the engine of Safari) through its
// WebDriver, WebKitWebDriver, with selenium-webdriver, under a virtual X
// server of its own.
//
// A game (`open`) is a tab on the page at a given size, from file:// or from
// a loopback server (`serve`), with
//   page        evaluate(fn, ...args) and $eval(selector, fn, ...args), as
//               puppeteer's (walk.mjs and browser.mjs's helpers take it);
//   problems()  what went wrong, in every page loaded so far: script errors,
//               console errors, policy violations, requests for anything
//               but the page;
//   reload()    the page afresh, once the program runs;
//   click(id)   a pointer's click in the middle of the element;
//   tap(id)     a finger's tap there, where the engine's driver has touch
//               (WebKit's has none: a click);
//   key(name)   a key pressed and released: 'Tab', 'Enter', ' ', 'Escape'.
// An engine's phone() is the same engine with a finger for a pointer where
// its driver has one (`touch`): itself, or a second browser.
import puppeteer from 'puppeteer-core';
import { Builder, Key } from 'selenium-webdriver';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { launch as launchChromium, tap as chromiumTap } from './browser.mjs';

// The loopback server: the page alone at /quellmark.html, as any static
// host serves it. It sends the page's own security policy a second time,
// report-only, with a report address on this server: whatever the page's
// policy refuses the browser reports here too, even what happens before a
// test can listen inside the page (the icon a browser asks for once the
// page has loaded). Every other request is refused and noted.
export async function serve(file) {
    const page = readFileSync(file);
    const policy = page.toString('utf8').match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
    const problems = [];
    const server = http.createServer((request, response) => {
        let body = '';
        request.on('data', (chunk) => { body += chunk; });
        request.on('end', () => {
            if (request.method === 'GET' && request.url === '/quellmark.html') {
                response.writeHead(200, {
                    'Content-Type': 'text/html; charset=utf-8',
                    'Content-Security-Policy-Report-Only': `${policy}; report-uri /policy-report`,
                });
                response.end(page);
                return;
            }
            if (request.url === '/policy-report') {
                const report = JSON.parse(body || '{}')['csp-report'] ?? {};
                problems.push(`policy violation: ${report['effective-directive'] ?? report['violated-directive']}`
                    + ` ${report['blocked-uri'] ?? ''}`);
            } else {
                problems.push(`request: ${request.method} ${request.url.slice(0, 120)}`);
            }
            response.writeHead(request.url === '/policy-report' ? 204 : 404);
            response.end();
        });
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/quellmark.html`,
        problems,
        close: () => new Promise((resolve) => server.close(resolve)),
    };
}

// What a test watches for inside the page, installed before the page's own
// scripts where the driver can (puppeteer), else as soon as the page has
// loaded (WebKit): script errors, console errors, policy violations.
function watch() {
    if (window.quellmarkProblems)
        return;
    const problems = window.quellmarkProblems = [];
    addEventListener('error', (event) => problems.push(`page error: ${event.message}`));
    addEventListener('unhandledrejection', (event) => problems.push(`page error: ${event.reason}`));
    document.addEventListener('securitypolicyviolation',
        (event) => problems.push(`policy violation: ${event.effectiveDirective} ${event.blockedURI}`));
    const error = console.error;
    console.error = (...args) => {
        problems.push(`console: ${args.join(' ').slice(0, 200)}`);
        error.apply(console, args);
    };
}

const running = () => !!(window.quellmarkPage && quellmarkPage.running);

// A page's problems kept across its reloads: `before()` takes those of the
// page about to go.
function problemsAcrossLoads(page) {
    const earlier = [];
    const now = () => page.evaluate(() => window.quellmarkProblems ?? ['the page was not watched']);
    return {
        before: async () => earlier.push(...await now()),
        all: async () => [...earlier, ...await now()],
    };
}

// ---- chromium and Firefox, through puppeteer-core ------------------------

// A phone's finger for Firefox: a coarse pointer and touch events (the
// phone layout), for the whole browser.
const firefoxTouch = {
    'ui.primaryPointerCapabilities': 1,
    'ui.allPointerCapabilities': 1,
    'dom.w3c_touch_events.enabled': 1,
};
const firefoxPrefs = {
    // Nothing leaves the machine.
    'network.proxy.type': 1,
    'network.proxy.http': '127.0.0.1',
    'network.proxy.http_port': 9,
    'network.proxy.ssl': '127.0.0.1',
    'network.proxy.ssl_port': 9,
    'network.proxy.allow_hijacking_localhost': false,
};

async function puppeteerEngine(name, touch) {
    const browser = name === 'firefox'
        ? await puppeteer.launch({
            browser: 'firefox',
            executablePath: process.env.QUELLMARK_FIREFOX || '/usr/bin/firefox-esr',
            protocol: 'webDriverBiDi',
            headless: true,
            extraPrefsFirefox: { ...firefoxPrefs, ...(touch ? firefoxTouch : {}) },
        })
        : await launchChromium();
    // Firefox's phone is a browser of its own, with a finger for a pointer
    // (its prefs above), started when first asked for; chromium emulates
    // one in any tab.
    let phone = name === 'firefox' && !touch ? null : undefined;
    const engine = {
        name,
        version: await browser.version(),
        touch: true,
        async phone() {
            if (phone === undefined)
                return engine;
            phone ??= await puppeteerEngine(name, true);
            return phone;
        },
        async open(url, viewport) {
            const page = await browser.newPage();
            const problems = [];
            await page.setViewport(viewport);
            await page.evaluateOnNewDocument(watch);
            page.on('pageerror', (error) => problems.push(`page error: ${error.message.slice(0, 200)}`));
            page.on('console', (message) => {
                if (message.type() === 'error')
                    problems.push(`console: ${message.text().slice(0, 200)}`);
            });
            // (The icon, a data: URL in the page, is no request for anything.)
            page.on('request', (request) => {
                if (request.url() !== url && !request.url().startsWith('data:'))
                    problems.push(`request: ${request.url().slice(0, 120)}`);
            });
            const watched = problemsAcrossLoads(page);
            let loaded = false;
            const reload = async () => {
                if (loaded)
                    await watched.before();
                await page.goto(url, { waitUntil: 'load' });
                await page.waitForFunction(running);
                loaded = true;
            };
            await reload();
            const spot = (id) => page.$eval(`#${id}`, (element) => {
                element.scrollIntoView({ block: 'nearest' });
                const box = element.getBoundingClientRect();
                return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
            });
            return {
                page,
                reload,
                problems: async () => [...problems, ...await watched.all()],
                async click(id) {
                    const { x, y } = await spot(id);
                    await page.mouse.click(x, y);
                },
                async tap(id) {
                    if (name === 'chromium')
                        return chromiumTap(page, id);
                    const { x, y } = await spot(id);
                    await page.touchscreen.tap(x, y);
                },
                key: (key) => page.keyboard.press(key),
                close: () => page.close(),
            };
        },
        async close() {
            await phone?.close();
            await browser.close();
        },
    };
    return engine;
}

// ---- WebKit, through WebKitWebDriver -------------------------------------

// A child process in a process group of its own, stopped with everything
// it started (the D-Bus session's services too).
function start(command, args, options) {
    const child = spawn(command, args, { detached: true, ...options });
    child.stop = () => {
        try {
            process.kill(-child.pid, 'SIGTERM');
        } catch {
            // gone already
        }
    };
    return child;
}

function freePort() {
    return new Promise((resolve) => {
        const probe = net.createServer().listen(0, '127.0.0.1', () => {
            const { port } = probe.address();
            probe.close(() => resolve(port));
        });
    });
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Xvfb on a display it picks itself.
async function virtualScreen() {
    const xvfb = start(process.env.QUELLMARK_XVFB || 'Xvfb',
        ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1280x1024x24'],
        { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    const display = await new Promise((resolve, reject) => {
        let said = '';
        xvfb.stdio[3].on('data', (chunk) => {
            said += chunk;
            if (said.includes('\n'))
                resolve(`:${said.trim()}`);
        });
        xvfb.on('exit', (code) => reject(new Error(`Xvfb stopped (${code})`)));
    });
    return { xvfb, display };
}

// A script run in the page by WebDriver: `fn` with its arguments, its
// result given back through JSON.
function inPage(fn, args) {
    return [`return (${fn}).apply(null, arguments);`, ...args];
}

async function webkitEngine() {
    const { xvfb, display } = await virtualScreen();
    const port = await freePort();
    // The browser's D-Bus services live and end with this session.
    const driverProcess = start(process.env.QUELLMARK_DBUS_RUN_SESSION || 'dbus-run-session',
        ['--', process.env.QUELLMARK_WEBKIT_DRIVER || 'WebKitWebDriver', `--port=${port}`],
        { stdio: 'ignore', env: { ...process.env, DISPLAY: display } });
    const stop = () => {
        driverProcess.stop();
        xvfb.stop();
    };
    let driver;
    try {
        const server = `http://127.0.0.1:${port}`;
        for (let tries = 0; ; ++tries) {
            try {
                if ((await fetch(`${server}/status`)).ok)
                    break;
            } catch (error) {
                if (tries > 100)
                    throw new Error(`WebKitWebDriver did not start: ${error.message}`);
            }
            await pause(100);
        }
        driver = await new Builder().usingServer(server).withCapabilities({
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': {
                binary: process.env.QUELLMARK_MINIBROWSER,
                // Full screen: no tool bar, the window's size is the page's.
                args: ['--automation', '--full-screen'],
            },
        }).build();
    } catch (error) {
        stop();
        throw error;
    }
    const capabilities = await driver.getCapabilities();
    const page = {
        evaluate: (fn, ...args) => driver.executeScript(...inPage(fn, args)),
        $eval: (selector, fn, ...args) => driver.executeScript(
            ...inPage(`(selector, ...rest) => (${fn})(document.querySelector(selector), ...rest)`,
                [selector, ...args])),
        waitForFunction: (fn, { timeout = 30_000 } = {}, ...args) =>
            driver.wait(() => page.evaluate(fn, ...args), timeout),
    };
    const engine = {
        name: 'webkit',
        version: `WebKitGTK ${capabilities.get('browserVersion')}`,
        // The driver has no touch: its phone is a window of a phone's size
        // (narrower than the window: the phone layout) and the mouse.
        touch: false,
        phone: () => engine,
        async open(url, viewport) {
            await driver.manage().window().setRect({ width: viewport.width, height: viewport.height });
            const watched = problemsAcrossLoads(page);
            let loaded = false;
            const reload = async () => {
                if (loaded)
                    await watched.before();
                await driver.get(url);
                await page.waitForFunction(running);
                await page.evaluate(watch);
                loaded = true;
            };
            await reload();
            // A click of the mouse, the element scrolled into view first as a
            // player would; it fails if something else would take the click
            // there. One click lands left of the middle, the next right of
            // it: quick clicks at one spot would make a double click, whose
            // second click presses nothing new (as in the desktop window).
            let side = 1;
            const click = async (id) => {
                const spot = await page.evaluate((name, offset) => {
                    const element = document.getElementById(name);
                    element.scrollIntoView({ block: 'nearest' });
                    const box = element.getBoundingClientRect();
                    const x = Math.round(box.left + box.width / 2 + offset * Math.min(box.width / 4, 40));
                    const y = Math.round(box.top + box.height / 2);
                    const there = document.elementFromPoint(x, y);
                    return { x, y, hit: element.contains(there), there: there?.id || there?.tagName };
                }, id, side);
                side = -side;
                if (!spot.hit)
                    throw new Error(`a click on ${id} lands on ${spot.there}`);
                await driver.actions().move({ x: spot.x, y: spot.y, origin: 'viewport' }).press().release().perform();
            };
            return {
                page,
                reload,
                problems: () => watched.all(),
                click,
                // WebKitWebDriver has no touch: a tap arrives as a click.
                tap: click,
                async key(key) {
                    const keys = { Tab: Key.TAB, Enter: Key.ENTER, ' ': Key.SPACE, Escape: Key.ESCAPE };
                    await driver.actions().sendKeys(keys[key]).perform();
                },
                close: async () => {},
            };
        },
        async close() {
            try {
                await driver.quit();
            } finally {
                stop();
            }
        },
    };
    return engine;
}

// The named engine, started: 'chromium', 'firefox' or 'webkit'; its
// phone() is the same engine with a finger for a pointer where its driver
// has one (itself, or a second browser).
export function launchEngine(name) {
    return name === 'webkit' ? webkitEngine() : puppeteerEngine(name, false);
}
