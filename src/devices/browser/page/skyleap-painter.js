// SPDX-License-Identifier: GPL-2.0-or-later
// Puts the game's pictures on the screen's canvas, and blinks the text screen's cursor.
// The page runs it in a worker of its own that holds the canvas, so the page's main thread,
// where the game runs, neither paints nor composites a frame, not even for the blink; a
// browser without such canvases has the page call it directly.
'use strict';

// The PC's cursor blinks 8 retraces on, 8 off: it changes 8.75 times a second.
const SKYLEAP_CURSOR_TURN_MS = 8000 / 70;

// A painter for the 2D contexts `context`, the screen, and `cursorContext`, a canvas of one
// pixel that the page lays over the cursor's cell (the VGA's underline, the cell's last two
// lines): { show, cursor }. show(width, height, firstRow, endRow, rows) puts `rows` (red,
// green, blue, alpha bytes) on the screen as its rows [firstRow, endRow); cursor(visible,
// colour) shows the cursor in colour 0xRRGGBB, blinking, or hides it. `turned` is called at
// every blink. Only the cursor's own pixel changes at a blink: the browser has almost
// nothing to draw.
function createPainter(context, cursorContext, turned = () => {}) {
  let image = null;
  let timer = 0, on = false, colour = 0;

  function drawCursor(lit) {
    on = lit;
    if (lit) {
      cursorContext.fillStyle = `#${colour.toString(16).padStart(6, '0')}`;
      cursorContext.fillRect(0, 0, 1, 1);
    } else {
      cursorContext.clearRect(0, 0, 1, 1);
    }
  }

  return {
    show(width, height, firstRow, endRow, rows) {
      const canvas = context.canvas;
      if (!image || canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        image = context.createImageData(width, height);
      }
      if (endRow <= firstRow) return;
      image.data.set(rows, firstRow * width * 4);
      context.putImageData(image, 0, 0, 0, firstRow, width, endRow - firstRow);
    },
    cursor(visible, cursorColour) {
      colour = cursorColour;
      if (visible && !timer) {
        timer = setInterval(() => {
          drawCursor(!on);
          turned();
        }, SKYLEAP_CURSOR_TURN_MS);
      } else if (!visible && timer) {
        clearInterval(timer);
        timer = 0;
      }
      drawCursor(visible);
    },
  };
}

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  let painter = null;
  self.onmessage = ({ data }) => {
    if (data.canvas) {
      painter = createPainter(data.canvas.getContext('2d', { alpha: false }),
                              data.cursorCanvas.getContext('2d'));
    } else if (data.cursor) {
      painter.cursor(data.cursor.visible, data.cursor.colour);
    } else {
      painter.show(data.width, data.height, data.firstRow, data.endRow, data.rows);
    }
  };
}
