// SPDX-FileCopyrightText: 2027 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Debian's Chromium, driven by playwright-core for a test written in
// Python: one command a line on stdin, as JSON, one answer a line on
// stdout. No browser is downloaded: the one Debian installs is used.
//
//   {"launch": SCALE}         Chromium, headless, at that device pixel ratio
//   {"goto": URL}             the page, once loaded
//   {"press": KEYS}           keys, as a person types them (Alt+s, Tab)
//   {"click": [X, Y]}         a click there, in CSS pixels
//   {"shot": true}            the page's pixels: {"ppm": base64}
//   {"windows": true}         the titles of the program's windows shown
//   {"width": TITLE}          that window's width and the page's, in CSS pixels
//   {"title": true}           the page's title
//   {"text": SELECTOR}        what an element says, "" where it is hidden
//   {"close": true}           the browser
import { chromium } from "playwright-core";
import { createInterface } from "node:readline";

const CHROMIUM = process.env.SOLAR_CHROMIUM ?? "/usr/bin/chromium";
let browser, page, decoder;
// What the screenshots take in, in CSS pixels: the main window where it
// opens, and the dialog over it.
const SHOWN = { x: 0, y: 0, width: 1120, height: 800 };

// Run in a page of its own, not the program's: a PNG, as a binary PPM (P6),
// both base64.
async function decodeToPpm(png) {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height, { colorSpace: "srgb" }).data;
    const header = `P6\n${bitmap.width} ${bitmap.height}\n255\n`;
    const ppm = new Uint8Array(header.length + (rgba.length / 4) * 3);
    for (let i = 0; i < header.length; ++i)
        ppm[i] = header.charCodeAt(i);
    for (let from = 0, to = header.length; from < rgba.length; from += 4, to += 3)
        ppm.set(rgba.subarray(from, from + 3), to);
    let text = "";
    for (let at = 0; at < ppm.length; at += 0x8000)
        text += String.fromCharCode(...ppm.subarray(at, at + 0x8000));
    return btoa(text);
}

const commands = {
    async launch(scale) {
        browser = await chromium.launch({
            executablePath: CHROMIUM,
            // The chroot has no user namespaces for Chromium's sandbox.
            args: ["--no-sandbox", `--force-device-scale-factor=${scale}`, "--window-size=1280,900"],
        });
        // No viewport of playwright's own: the window's, at the forced scale.
        const context = await browser.newContext({ viewport: null });
        page = await context.newPage();
        decoder = await context.newPage();
        await page.bringToFront();
        page.on("console", message => process.stderr.write(`console: ${message.text()}\n`));
        page.on("pageerror", error => process.stderr.write(`page error: ${error.message}\n`));
        return {};
    },
    async goto(url) {
        await page.goto(url);
        return {};
    },
    async press(keys) {
        await page.keyboard.press(keys);
        return {};
    },
    async click([x, y]) {
        await page.mouse.click(x, y);
        return {};
    },
    async shot() {
        const png = (await page.screenshot({ scale: "device", clip: SHOWN })).toString("base64");
        return { ppm: await decoder.evaluate(decodeToPpm, png) };
    },
    async windows() {
        // Qt's wasm plugin makes each window an element, with its title in its title bar.
        return { windows: await page.locator(".qt-window:visible .window-name").allTextContents() };
    },
    async width(title) {
        const name = page.locator(".window-name", { hasText: title });
        const window = page.locator(".qt-window:visible").filter({ has: name }).first();
        return { width: (await window.boundingBox())?.width ?? 0, page: page.viewportSize()?.width
                 ?? await page.evaluate(() => innerWidth) };
    },
    async title() {
        return { title: await page.title() };
    },
    async text(selector) {
        const element = page.locator(selector);
        return { text: (await element.isVisible()) ? await element.textContent() : "" };
    },
    async close() {
        await browser?.close();
        return {};
    },
};

for await (const line of createInterface({ input: process.stdin })) {
    const [[name, argument]] = Object.entries(JSON.parse(line));
    let answer;
    try {
        answer = await commands[name](argument);
    } catch (error) {
        answer = { error: String(error.message ?? error) };
    }
    process.stdout.write(JSON.stringify(answer) + "\n");
}
await browser?.close();
